// SPDX-License-Identifier: MIT

#pragma once

// The eleven fortune texts, T1 to T11, as UTF-8.  Each is exactly what the
// label shows: five lines split by line feeds, blanks kept as they stand.
extern const char T1[];
extern const char T2[];
extern const char T3[];
extern const char T4[];
extern const char T5[];
extern const char T6[];
extern const char T7[];
extern const char T8[];
extern const char T9[];
extern const char T10[];
extern const char T11[];

// The text with identifier T<id>, id from 1 to 11; any other id throws
// Exception.
const char *fortuneText(int id);
