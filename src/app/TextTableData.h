#pragma once

// The interface texts built into the program, generated at build time from
// resources/texts/langref.tsv: row after row, German, English, French, as UTF-8.
inline constexpr int textTableRows = 697;
inline constexpr int textTableLanguages = 3;

extern const char *const textTableData[textTableRows][textTableLanguages];
