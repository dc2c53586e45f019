#include "cli/cli.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>

#include "cli/commands.h"
#include "cli/failure.h"
#include "cli/help.h"
#include "exchange/errors.h"
#include "materials/catalogue.h"
#include "materials/files.h"
#include "platform/console_text.h"
#include "platform/errors.h"

namespace belmora::cli {

namespace {

const char* const kStandardOutput = "standard ut";

using Command = int (*)(const Args&);

const std::map<std::string, Command> kCommands{
    {"export", exportCommand},   {"import", importCommand}, {"check", checkCommand},
    {"listing", listingCommand}, {"output", outputCommand}, {"exponent", exponentCommand},
    {"rerate", rerateCommand},   {"diff", diffCommand},
};

// After a usage error: where the command's usage is told.
std::string helpHint(const std::string& command) {
    const std::string help = kCommands.count(command) ? " " + command : "";
    return "\rSe belmora-cli" + help + " --help.";
}

} // namespace

// The system's messages mark line breaks with "\r".
int report(ExitCode code, std::string message) {
    std::replace(message.begin(), message.end(), '\r', '\n');
    message += '\n';
    writeText(stderr, message);
    return static_cast<int>(code);
}

std::pair<ExitCode, std::string> currentFailure(const std::string& command) {
    try {
        throw;
    } catch (const Trouble& t) {
        return {t.code(), t.what()};
    } catch (const HeldByAnother& h) {
        return {h.code(), h.what()};
    } catch (const Failure& f) {
        if (f.code() != ExitCode::Usage) return {f.code(), f.what()};
        return {f.code(), std::string(f.what()) + helpHint(command)};
    } catch (const exchange::MalformedInput& e) {
        return {ExitCode::Usage, std::string(e.what()) + helpHint(command)};
    } catch (const FormatVersionError& e) {
        return {ExitCode::FileError, e.what()};
    } catch (const IoError& e) {
        return {ExitCode::FileError, e.what()};
    } catch (const FileNameError& e) {
        return {ExitCode::Usage, e.what()};
    } catch (const BelmoraError& e) {
        // Number conversions, computations and the printer: the system refuses to go on.
        return {ExitCode::Refused, e.what()};
    } catch (const std::exception& e) {
        return {ExitCode::FileError, e.what()};
    }
}

namespace {

int dispatch(const std::vector<std::string>& args) {
    if (args.empty()) usageError("Inget kommando angivet.");
    const std::string& name = args.front();
    if (name == "--help" || name == "-h" || name == "help") return printHelp("");
    if (name == "--version") {
        if (args.size() > 1) usageError("Okänt argument: " + args[1]);
        std::printf("belmora-cli %s\n", BELMORA_VERSION);
        return 0;
    }
    auto command = kCommands.find(name);
    if (command == kCommands.end()) usageError("Okänt kommando: " + name);
    return command->second(Args(args.begin() + 1, args.end()));
}

int runCommand(const std::vector<std::string>& args) {
    try {
        return dispatch(args);
    } catch (...) {
        const auto [code, message] = currentFailure(args.empty() ? "" : args.front());
        return report(code, message);
    }
}

// What the command wrote to standard output has only arrived once the buffer is flushed and
// the stream closed without error; a full disk or a closed reader is a failed command. A
// command that failed already has said why.
int finishStandardOutput(int code) {
    errno = 0;
    int err = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) err = errno ? errno : EIO;
    if (std::fclose(stdout) != 0 && !err) err = errno ? errno : EIO;
    if (!err || code != 0) return code;
    return report(ExitCode::FileError, IoError(kStandardOutput, systemErrorReason(err)).what());
}

} // namespace

void standardOutputFailed(int err) {
    throw IoError(kStandardOutput, systemErrorReason(err));
}

int run(const std::vector<std::string>& args) {
    return finishStandardOutput(runCommand(args));
}

} // namespace belmora::cli
