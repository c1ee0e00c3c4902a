// One symbol from its settings to its output, as the single run and every
// batch line do it.
//
// ResolveFormat(output, format): --format if given; else no -o: terminal;
// else the extension; else png for "-" or an existing device, pipe or
// socket; else Failure(Usage).
// CheckPage(symbol, layout, format): the layout passes the library's checks
// (drawnLayout), the page in millimetres must be finite, colours need a
// format that has them (CMYK: eps, ps, pdf), and a raster format needs
// modules of at least one pixel, 1 .. MaxImageSide pixels a side and shapes
// in whole dots: Failure(Usage), in the terms of the tool's options.
// WriteSymbol(format, symbol, layout, sink): the file of <ecc200/output.h>
// into the sink as it is made (a failure of the library: Failure(Usage), or
// Failure(Io) when memory ran out). WriteOutput(path, ..., sync): the same
// through OutputFile, so nothing half-written stays: Failure(Io).
// TerminalColumns: the terminal drawing's width in character cells.
// DescribeFile(format, layout): --info's line of what the file is where the
// options alone do not tell ("png          8-bit palette of two colours
// (...)" where colours turn --depth 8 into a palette), "" for the other
// formats.
// ToolSink: the library's OutputSink onto the tool's Sink.
#pragma once

#include "cli/failure.h"
#include "cli/io/atomic_file.h"
#include "cli/raster.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ecc200::cli {

inline constexpr int MaxImageSide = 100000;

Format ResolveFormat(const std::string& output, std::optional<Format> format);
void CheckPage(const Symbol& symbol, const Layout& layout, Format format);
// The library's warnings for the layout (drawnLayout of <ecc200/output.h>:
// modules unequal under the KZPB7 rule, a quiet zone under one module), for
// the face to print; none for txt and terminal.
std::vector<std::string> LayoutWarnings(const Symbol& symbol, const Layout& layout, Format format);
// The one road of every warning about a symbol (escapes, quiet zone, any
// later): each to warn, or with --werror the first of them fails the symbol,
// Failure(Data) "warning: ... (--werror)".
void GiveWarnings(const std::vector<std::string>& warnings, bool werror,
                  const std::function<void(const std::string&)>& warn);
void WriteSymbol(Format format, const Symbol& symbol, const Layout& layout, Sink& sink);

class ToolSink final : public OutputSink {
  public:
    explicit ToolSink(Sink& sink) : sink_(sink) {}
    void put(std::string_view bytes) override { sink_.put(bytes); }

  private:
    Sink& sink_;
};

int TerminalColumns(const Symbol& symbol, const Layout& layout);
std::string DescribeFile(Format format, const Layout& layout);
void WriteOutput(const std::string& path, Format format, const Symbol& symbol, const Layout& layout,
                 Sync sync = Sync::EachFile);

} // namespace ecc200::cli
