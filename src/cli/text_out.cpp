/*
 * Builds the export sink for standard output; a failed writeText becomes standardOutputFailed with
 * errno.
 */
#include "cli/text_out.h"

#include <cerrno>
#include <cstdio>

#include "cli/failure.h"
#include "platform/console_text.h"

namespace belmora::cli {

TextOut::Sink standardOutputSink() {
    return [](std::string_view text) {
        if (!writeText(stdout, text)) standardOutputFailed(errno);
    };
}

} // namespace belmora::cli
