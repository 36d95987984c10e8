#pragma once
// How a property reads to a person: "MaxClockSpeed" 3400 -> "Max clock speed" "3400 MHz".
#include <string>
#include <string_view>

#include "scan/wmi/value.h"

namespace rigview::snapshot {

// A readable label: the name split into words, the first capitalised, abbreviations kept
// ("MACAddress" -> "MAC address", "NumberOfCores" -> "Number of cores").
std::string property_label(std::string_view name);

// The value with its unit where the class and property have one (bytes as GB or MB, clock speeds
// in MHz, temperatures in °C, fan speeds in rpm); lists joined by ", "; empty for null.
std::string property_text(std::string_view class_name, std::string_view name, const wmi::Value& value);

}  // namespace rigview::snapshot
