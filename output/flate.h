// The zlib stream (RFC 1950) of a PDF content stream, as FlateDecode reads
// it: through zlib where the build has it (ECC200_OUTPUT_ZLIB),
// else through the deflate compiled in (output/deflate.h, text mode), which
// any inflater reads too. One Flate serves every page of a document: zlib's
// state is made at the first page and reset for each one after.
//
// compress(data): the stream of `data`, valid until the next call. Throws
// std::bad_alloc when memory runs out, nothing else.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ecc200 {

class Flate {
  public:
    Flate();
    ~Flate();
    Flate(const Flate&) = delete;
    Flate& operator=(const Flate&) = delete;
    std::string_view compress(std::string_view data);

  private:
    struct State;
    std::unique_ptr<State> state_;
    std::string out_;
};

} // namespace ecc200
