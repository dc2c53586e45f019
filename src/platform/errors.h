#pragma once
// Failures that stop an event handler: the handler's remaining steps do not run and
// the message is shown to the user by the handler's boundary (see event_boundary.h).
#include <stdexcept>
#include <string>

namespace belmora {

class BelmoraError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file could not be found, opened, read, written, renamed or deleted.
class IoError : public BelmoraError {
public:
    IoError(const std::string& path, const std::string& reason);
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Someone else changed the file while it was being replaced; it was left as they made it.
class FileChangedError : public IoError {
public:
    explicit FileChangedError(const std::string& path);
};

// A text could not be converted to a number.
class ConversionError : public BelmoraError {
public:
    explicit ConversionError(const std::string& text, bool integer);
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// The desktop has no printer at all.
class NoPrinterError : public BelmoraError {
public:
    using BelmoraError::BelmoraError;
};

// A file name typed by the user that is not a plain file name, or one that Windows cannot hold
// (the reason says why).
class FileNameError : public BelmoraError {
public:
    explicit FileNameError(const std::string& name);
    FileNameError(const std::string& name, const std::string& reason);
};

} // namespace belmora
