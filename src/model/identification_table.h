#pragma once
// Which part a clicked frame is: frame names inside the model files and the captions they show.
#include <array>
#include <optional>
#include <string_view>

namespace rigview {

struct IdentificationRule {
  std::string_view frame_name;  // compared whole, exactly, with case
  std::string_view caption;
};

inline constexpr std::size_t kIdentificationRuleCount = 125;
extern const std::array<IdentificationRule, kIdentificationRuleCount> kIdentificationTable;

// The caption of the rule naming this frame, if any.
std::optional<std::string_view> caption_for(std::string_view frame_name);

}  // namespace rigview
