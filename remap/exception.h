#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace ravelpin {

// Every failure the program reports: a message shown to the user as it stands.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}

    const std::string& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Inputs refused before anything is written: a wiring, a record, a size.
class InputRefusal : public Exception {
public:
    using Exception::Exception;
};

// A failed file operation: the code of the I/O message table, its text as the
// message, the system's own reason in French ("plus de place sur le
// périphérique") for those who show more than the window does, and a
// diagnostic ("open(path): strerror") for tests and debugging.
class EInOutError : public Exception {
public:
    EInOutError(int32_t code, std::string reason, std::string diagnostic);

    int32_t Code() const { return code_; }
    const std::string& Reason() const { return reason_; }
    const std::string& Diagnostic() const { return diagnostic_; }

private:
    int32_t code_;
    std::string reason_;
    std::string diagnostic_;
};

// What opening a pipe, socket or folder where a file is wanted fails with:
// code 5, "ce n'est pas un fichier".
EInOutError NotAFileError(const std::string& path);

// Text of an I/O error code: the table's row, else "Erreur E/S <code>".
std::string IoMessageText(int32_t code);

// What the user is told of any failure, in French: an Exception's message;
// "Mémoire insuffisante" when memory ran out; otherwise a fault of the
// program itself, whose English what() means nothing to the user.
std::string FailureMessage(const std::exception_ptr& failure);

// The kind of a failure, as the last-resort report names it: "EInOutError",
// "EOutOfMemory", "Exception".
std::string FailureKind(const std::exception_ptr& failure);

} // namespace ravelpin
