#pragma once
#include <optional>
#include <string_view>

namespace platform {

/// Numbers to and from text the same way on every build, whatever its standard library
/// offers: the state dump's floats and the numbers of scripts and the command line must read
/// the same on each, or two builds of one run would dump different bytes.
namespace NumberText {

/// `value` as a double through its shortest decimal form that reads back as the same float
/// (0.02f gives 0.02, not 0.019999999552965164).
double ShortestFloat(float value);

/// The whole of `text` as a double, by the grammar of std::from_chars (general format: an
/// optional '-', digits with an optional point, an optional exponent; "inf", "infinity",
/// "nan", any case). nullopt for anything else, for a partial match and for a value out of
/// a double's range.
std::optional<double> ParseDouble(std::string_view text);

}  // namespace NumberText

}  // namespace platform
