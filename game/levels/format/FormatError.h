// Errors found in authored level and catalogue files: the file, the JSON path of the field
// (e.g. "layers[0].objects[3].side", empty for the file as a whole) and the reason.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace Tolvane::Scripts::Levels {

struct FormatError {
    std::string File;
    std::string Path;
    std::string Reason;

    // "file: path: reason", or "file: reason" when the error is about the whole file.
    std::string Message() const;
};

// Raised by the Read… functions; what() joins the messages of all errors, one a line.
class FormatException : public std::runtime_error {
public:
    explicit FormatException(std::vector<FormatError> errors);
    const std::vector<FormatError>& Errors() const { return m_errors; }

private:
    std::vector<FormatError> m_errors;
};

// Collects errors for one file while it is read.
class ErrorSink {
public:
    explicit ErrorSink(std::string file) : m_file(std::move(file)) {}

    void Error(std::string path, std::string reason) {
        m_errors.push_back({m_file, std::move(path), std::move(reason)});
    }
    void Warning(std::string path, std::string reason) {
        m_warnings.push_back({m_file, std::move(path), std::move(reason)});
    }
    bool HasErrors() const { return !m_errors.empty(); }
    std::size_t ErrorCount() const { return m_errors.size(); }
    const std::string& File() const { return m_file; }
    std::vector<FormatError>& Errors() { return m_errors; }
    std::vector<FormatError>& Warnings() { return m_warnings; }

private:
    std::string m_file;
    std::vector<FormatError> m_errors;
    std::vector<FormatError> m_warnings;
};

} // namespace Tolvane::Scripts::Levels
