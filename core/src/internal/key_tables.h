// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Dense per-language key tables for the hot paths of detection and resolution, built once
// from the public key maps. Not part of the engine's interface.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "kavrin/core/keyboard_language.h"
#include "kavrin/core/language_detector.h"

namespace kavrin::detail {

// The character on the key, or 0 when the layout has none.
char16_t keyCharacter(std::uint16_t keyCode, KeyboardLanguage language);

// The reading of the key codes in the language.
std::optional<std::u16string> reading(std::span<const std::uint16_t> keyCodes,
                                      KeyboardLanguage language);

// Rating of a reading that is already lower case. `typed`, when given, is the same reading
// with the case it was typed in: a word typed with a capital is also checked as typed, so
// that a name the dictionary knows only capitalised is known.
LanguageDetector::WordConfidence rateLowercase(const std::u16string& lowerReading,
                                               KeyboardLanguage language,
                                               const CustomWords& customWords,
                                               const WordValidator& validator,
                                               std::span<const PhysicalKeyPress> typed = {});

// Detection that also hands back the rating of the current-layout reading when it got
// that far, so that the caller need not rate (and ask the validator) twice.
std::optional<Detection> detect(std::span<const std::uint16_t> keyCodes, KeyboardLanguage current,
                                const LanguageSet& enabledLanguages, const CustomWords& customWords,
                                const WordValidator& validator,
                                std::optional<LanguageDetector::WordConfidence>* currentRating,
                                std::span<const PhysicalKeyPress> typed = {});

}  // namespace kavrin::detail
