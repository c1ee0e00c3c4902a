// A codeword sequence in fixed room, held where its owner puts it (the
// exported road keeps one on its stack, sparing an allocation a call): the
// few members of std::vector that the encodation writers, PadToCapacity and
// CompleteCodewords use, so that one body of each serves both.
//
// The room is the largest symbol's whole sequence (1558 data and 620 check
// codewords). Growing past it throws std::length_error, as a vector does past
// its max_size; only an input too long for any symbol gets there, since the
// sequence only grows and a symbol's data fit in less. resize() leaves new
// codewords unwritten: every user writes all of them straight after.
#pragma once

#include "sizes/symbol_sizes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace ecc200 {

class CodewordBuffer {
  public:
    static constexpr std::size_t Room = static_cast<std::size_t>(SquareSizes.back().total());

    CodewordBuffer() noexcept {}
    CodewordBuffer(const CodewordBuffer&) = delete;
    CodewordBuffer& operator=(const CodewordBuffer&) = delete;

    std::size_t size() const noexcept { return count_; }
    bool empty() const noexcept { return count_ == 0; }
    std::uint8_t* data() noexcept { return words_.data(); }
    const std::uint8_t* data() const noexcept { return words_.data(); }
    std::uint8_t* begin() noexcept { return words_.data(); }
    std::uint8_t* end() noexcept { return words_.data() + count_; }
    const std::uint8_t* begin() const noexcept { return words_.data(); }
    const std::uint8_t* end() const noexcept { return words_.data() + count_; }
    std::uint8_t& operator[](std::size_t i) noexcept { return words_[i]; }
    std::uint8_t& back() noexcept { return words_[count_ - 1]; }

    void clear() noexcept { count_ = 0; }
    void push_back(std::uint8_t word)
    {
        if (count_ == Room)
            Overflow();
        words_[count_++] = word;
    }
    void resize(std::size_t count)
    {
        if (count > Room)
            Overflow();
        count_ = count;
    }

  private:
    [[noreturn]] static void Overflow() { throw std::length_error("more codewords than the largest symbol holds"); }

    std::array<std::uint8_t, Room> words_; // only the first count_ are ever read
    std::size_t count_ = 0;
};

} // namespace ecc200
