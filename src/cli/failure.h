#pragma once
// How belmora-cli ends when a command cannot complete: the exit code and the message for
// standard error.
#include <stdexcept>
#include <string>
#include <utility>

namespace belmora::cli {

enum class ExitCode : int {
    Success = 0,
    Refused = 1, // a rule of the system refused the data
    Usage = 2,   // the command line or the input is malformed
    FileError = 3,
};

class Failure : public std::runtime_error {
public:
    Failure(ExitCode code, const std::string& message) : std::runtime_error(message), code_(code) {}
    ExitCode code() const { return code_; }

private:
    ExitCode code_;
};

// A failure of a command whose exit code 1 says something else (diff: the files differ): it
// ends with 2, as diff(1) does, whatever went wrong.
class Trouble : public Failure {
public:
    explicit Trouble(const std::string& message) : Failure(ExitCode::Usage, message) {}
};

// Another BELMORA holds the catalogue the command would write: exit 2, as a malformed command,
// but nothing is wrong with the command line.
class HeldByAnother : public Failure {
public:
    explicit HeldByAnother(const std::string& message) : Failure(ExitCode::Usage, message) {}
};

[[noreturn]] inline void refuse(const std::string& message) {
    throw Failure(ExitCode::Refused, message);
}

[[noreturn]] inline void usageError(const std::string& message) {
    throw Failure(ExitCode::Usage, message);
}

// The exit code and the message of the failure being handled (in a catch block) of
// `command`, as belmora-cli ends with it.
std::pair<ExitCode, std::string> currentFailure(const std::string& command);
// Writes a message to standard error ("\r" a line break) and returns the code.
int report(ExitCode code, std::string message);

// A write to standard output failed with the system error `err`: a file error (exit 3).
[[noreturn]] void standardOutputFailed(int err);

} // namespace belmora::cli
