#pragma once
// Export's documents written to standard output.
#include "exchange/text_out.h"

namespace belmora::cli {

using exchange::TextOut;

// A sink that writes to standard output; a failed write is a file error.
TextOut::Sink standardOutputSink();

} // namespace belmora::cli
