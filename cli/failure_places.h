#pragma once

// Where a failure happened, said once: the option whose value is wrong, the
// file and line of a refused input, the file the system failed on.
#include "cli_errors.h"

#include "remap/exception.h"
#include "remap/records/line_refusal.h"

#include <cstdint>
#include <string>

namespace ravelpin::cli {

// Turns the refusal of an option's value into a usage error naming the
// option: "--capacity : capacité inconnue « 31Ko » ...".
template <class Parse> auto OptionValue(const char* option, Parse&& parse)
{
    try {
        return parse();
    } catch (const InputRefusal& failure) {
        throw UsageError(std::string(option) + " : " + failure.Message());
    }
}

// "/dev/full: plus de place sur le périphérique", as Unix tools say it; the
// window's I/O codes mean other things here, and the exit status already
// says that a file failed.
FileFailure NamedFileFailure(const std::string& name, const EInOutError& error);

// Runs a file operation, turning its EInOutError into a FileFailure that
// names the file.
template <class Operation> auto Naming(const std::string& name, Operation&& operation)
{
    try {
        return operation();
    } catch (const EInOutError& error) {
        throw NamedFileFailure(name, error);
    }
}

} // namespace ravelpin::cli
