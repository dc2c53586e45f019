#pragma once
// The command line of one command: positional arguments and options, each option given at
// most once, as "--name value" or "--name=value".
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace belmora::cli {

struct OptionSpec {
    std::string name; // with its dashes: "--sep", "-o"
    bool takesValue;
};

class Arguments {
public:
    // Throws a usage Failure for an unknown option, a missing value or a repeated option.
    Arguments(const std::vector<std::string>& args, const std::vector<OptionSpec>& options);

    bool helpWanted() const { return help_; }
    bool has(const std::string& option) const;
    std::optional<std::string> value(const std::string& option) const;
    // The value of an option the command cannot do without.
    std::string required(const std::string& option) const;
    // Exactly `count` positional arguments, named in the message when they are not there.
    const std::vector<std::string>& positionals(size_t count, const std::string& what) const;
    // One or more positional arguments, `what` named in the message when there is none.
    const std::vector<std::string>& somePositionals(const std::string& what) const;

private:
    std::vector<std::string> positionals_;
    std::map<std::string, std::string> values_;
    std::set<std::string> flags_;
    bool help_ = false;
};

// The parts of a text between the separators ("55/45/20" → "55", "45", "20").
std::vector<std::string> split(const std::string& text, char separator);

} // namespace belmora::cli
