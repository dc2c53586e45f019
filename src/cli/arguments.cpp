/*
 * Splits one command's arguments in a single pass into positionals, flags and option values,
 * checked against the command's option specs. The accessors then only look these up. Every misuse
 * goes to usageError, and the code after each call relies on it not returning, for example by
 * dereferencing the option found.
 */
#include "cli/arguments.h"

#include <algorithm>

#include "cli/failure.h"

namespace belmora::cli {

namespace {

const OptionSpec* findOption(const std::vector<OptionSpec>& options, const std::string& name) {
    auto it = std::find_if(options.begin(), options.end(), [&](const OptionSpec& o) { return o.name == name; });
    return it == options.end() ? nullptr : &*it;
}

} // namespace

Arguments::Arguments(const std::vector<std::string>& args, const std::vector<OptionSpec>& options) {
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Any argument without a leading dash is positional, and so is a lone "-". After "--"
        // every argument is positional, "--help" included.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            positionals_.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Help is recognised for every command without being in its specs, and may be given more
        // than once.
        if (arg == "--help" || arg == "-h") {
            help_ = true;
            continue;
        }
        // Only the text before the first '=' names the option: "--sep=;" gives the value ";", and
        // "--sep==" gives "=".
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const OptionSpec* option = findOption(options, name);
        if (!option) usageError("Okänt alternativ: " + name);
        // Both maps are checked, so a repeat is caught whichever form each occurrence used.
        if (values_.count(name) || flags_.count(name)) usageError("Alternativet " + name + " är angivet två gånger.");
        if (!option->takesValue) {
            if (equals != std::string::npos) usageError("Alternativet " + name + " tar inget värde.");
            flags_.insert(name);
        } else if (equals != std::string::npos) {
            values_[name] = arg.substr(equals + 1);
        } else {
            if (i + 1 >= args.size()) usageError("Alternativet " + name + " saknar värde.");
            // The following argument becomes the value even when it starts with a dash: "--sep -"
            // gives "-".
            values_[name] = args[++i];
        }
    }
}

bool Arguments::has(const std::string& option) const {
    return flags_.count(option) || values_.count(option);
}

std::optional<std::string> Arguments::value(const std::string& option) const {
    auto it = values_.find(option);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string Arguments::required(const std::string& option) const {
    auto v = value(option);
    if (!v) usageError("Alternativet " + option + " måste anges.");
    return *v;
}

// Too many positionals is an error as well. With count 2 and three positionals, the message names
// the third.
const std::vector<std::string>& Arguments::positionals(size_t count, const std::string& what) const {
    if (positionals_.size() < count) usageError(what + " saknas.");
    if (positionals_.size() > count) usageError("Okänt argument: " + positionals_[count]);
    return positionals_;
}

const std::vector<std::string>& Arguments::somePositionals(const std::string& what) const {
    if (positionals_.empty()) usageError(what + " saknas.");
    return positionals_;
}

// Every separator cuts, so empty parts are kept: "a//b" gives "a", "", "b", and an empty text
// gives one empty part.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

} // namespace belmora::cli
