/*
 * Checks the decoders of Renault and Lada body and cluster units against row lists written as
 * text, where each line gives the formula that fills a row from answer bytes. A list is read
 * twice: RowListOracle takes the expected rows from it, and LengthFor finds how long the answer
 * must be, so both follow from one source. ExpectListed joins the two for answers headed 0x61 plus
 * one identifier byte and for those headed 0x62 plus two, which is why list bytes start at b2 or
 * b3. The same tables then feed a coverage check that each row of a type has a single source
 * answer. The remaining tests send fixed payloads and look at scaled values, received flags, the
 * pending command, configuration values, trouble codes and answers that must change nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagnostics/decoders/common/decoder_test_harness.h"
#include "diagnostics/decoders/european/european_test_support.h"
#include "diagnostics/decoders/european/renault.h"
#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/engine/request_scheduler.h"
#include "diagnostics/engine/session.h"
#include "testing/spelled_choice.h"

namespace kovir::renault_body_test {
namespace {

using testing::DecoderHarness;
using testing::PayloadBuilder;
using testing::RowListOracle;
using testing::RowsCase;
using testing::WithinOneUlp;

// The answer length that carries every byte a list names (the highest bN, plus one).
std::size_t LengthFor(std::string_view rows) {
  // Starting at 2 makes the result at least 3, so even a list that names only b2, or no byte at
  // all, yields an answer with its two head bytes and one data byte.
  std::size_t highest = 2;
  // The regex iterators point into the text they scan, so the view is copied into a string that
  // lives as long as the loop. The regex is a named object for the same reason.
  const std::string text(rows);
  // Only the digits directly after a lower-case b are captured. In "b42.7" that is 42 and the bit
  // number is ignored; in "b21:b22" both bytes match, and hex masks such as 0x0F do not.
  const std::regex byte("b([0-9]+)");
  // A default-constructed sregex_iterator is the end marker, so a text without matches skips the
  // loop and keeps the starting value.
  for (auto it = std::sregex_iterator(text.begin(), text.end(), byte);
       it != std::sregex_iterator(); ++it) {
    // The template argument is spelled out because stoul returns unsigned long, which need not be
    // the same type as size_t, and max could not deduce one common type from the two.
    highest = std::max<std::size_t>(highest, std::stoul((*it)[1].str()));
  }
  // Byte numbers count from zero, so the length is one more than the highest. For LoganDE the
  // highest byte is b14 and the answer gets 15 bytes.
  return highest + 1;
}

// ---------------------------------------------------------------------------------------------
// The row lists of the 61 answers of 1640, 1641 and 1643, as the decoders are reviewed against
// them.
// ---------------------------------------------------------------------------------------------

constexpr const char* LoganA2 = R"(
0 := b8
1 := b2.7
)";
// Byte numbers include the head, so b0 is 0x61 and b1 the identifier. A row range is matched with
// the items after it in order: "11-16" followed by six bytes puts b20 in row 11, b21 in row 12 and
// b53 in row 16. The item count must equal the size of the range.
constexpr const char* LoganD1 = R"(
2 := b46*0.098
3 := b12
4 := b52*0.9
5 := b13
6 := b48*0.84
7 := b55*6
8 := b49*25
9 := b47
10 := b14*6
11-16 := b20, b21, b42, b45, b38, b53
17 := b57*100
18 := b56*100
19 := b43/2
20 := b37*6
21 := b15*6
22 := b2*100
23 := b22*12
24-25 := b51, b40
26 := b6*0.84
27 := b7*0.8
28 := b11
29 := b10*12
30 := b41*10
31 := b5*0.42
32 := b44
)";
// The number after the dot is a bit, with bit 0 the lowest. With b2 = 0x80 and the other bytes
// zero, row 34 (b2.7) becomes 1 while rows 33, 35 and 57 stay 0.
constexpr const char* LoganD0 = R"(
33-39 := b3.6, b2.7, b5.1, b2.1, b5.7, b3.3, b2.0
40-49 := b2.3, b5.2, b4.2, b4.6, b5.3, b5.4, b2.2, b4.5, b3.4, b4.4
50-57 := b4.3, b5.0, b3.1, b3.7, b5.6, b5.5, b4.0, b4.1
)";
// Two dots between items stand for a run, which takes one row per step. In the second line
// b2.4..b2.2 fills rows 66, 67 and 68 from bits 4, 3 and 2, and b4.6 then lands in row 69.
constexpr const char* Logan94 = R"(
58-59 := b18, b17
60-69 := b6, b13, b15, b14, b12, b4.3, b2.4..b2.2, b4.6
70-79 := b5.0, b4.2, b3.4, b3.5, b4.1, b2.1, b2.0, b5.1, b4.7, b2.7
80-89 := b10.1, b10.3, b8.4..b8.2, b10.7, b10.6, b10.2, b11.0, b9.4
90-95 := b9.5, b11.1, b8.7, b8.6, b2.6, b7
)";
constexpr const char* LoganDC = R"(
96-99 := b2.6, b3.0, b4.5, b2.1
100-109 := b2.2, b3.2, b5.0, b6.7, b4.2, b4.3, b6.3, b6.6, b4.1, b4.0
110-119 := b2.5, b4.7, b4.6, b4.4, b6.1, b6.2, b5.7, b2.7, b7.1, b2.0
)";
// A colon joins bytes with the high byte first, so row 149 is b21*256 + b22. Row 142 keeps the top
// two bits of b3 as a number from 0 to 3, where a dotted item gives just 0 or 1.
constexpr const char* LoganDB = R"(
120-129 := b4.5, b4.4, b16.2, b16.0, b16.1, b3.0..b3.3, b4.0
130-139 := b3.7, b4.6, b4.7, b16.4, b16.5, b2.5, b15.3, b15.0, b4.2, b4.1
140-141 := b4.3, b15.2
142 := b3>>6
143-144 := b2.1, b2.2
145 := b6.7
146 := b17.7
147-149 := b23, b24, b21:b22
150-159 := b12, b11, b10, b5.7, b2.3, b2.4, b15.1, b2.0, b15.4, b15.6
160 := b15.5
)";
// Runs can also climb: b2.0..b2.2 gives rows 166, 167 and 168 the bits 0, 1 and 2. The direction
// matters, as turning it round would swap rows 166 and 168.
constexpr const char* LoganDD = R"(
161-169 := b7.0, b2.6, b2.3, b2.5, b2.4, b2.0..b2.2, b4.1
170-177 := b3.0, b3.5, b3.2, b3.3, b4.7, b2.7, b4.4, b3.7
)";
// Multiplication comes before division here: b14 = 255 gives 255*20/255 = 20, and b7 = 38 gives
// 38/76 = 0.5, so the result is not rounded to a whole number. Bytes 1 and 2 in b3:b4 give 258.
constexpr const char* LoganDE = R"(
178 := b14*20/255
179 := b7/76
180 := b3:b4
)";
// Row numbers start at 0 again because the lists from here to BodyCan4A belong to type 1641, which
// has its own row table. They run on from one answer to the next, ending at row 400.
constexpr const char* BodyCan0E = R"(
0 := b2.7
)";
constexpr const char* BodyCan06 = R"(
1-2 := b7:b8, b10.7
)";
constexpr const char* BodyCan0C = R"(
3 := (b2:b3)/100
)";
// Joined bytes reach 65535, so row 4 tops out at 655.35, and row 6 at 255*10 = 2550. In rows 16-19
// the first item is a two-byte value and the run b25..b27 then gives one row to each byte.
constexpr const char* BodyCan24 = R"(
4 := (b2:b3)/100
5 := (b4:b5)/100
6 := b6*10
7 := (b7:b8)/100
8 := (b9:b10)/100
9-10 := b11, b12
11 := (b13:b14)/100
12 := b15.7
13 := b19/100
14 := b21
15 := b22*10
16-19 := b23:b24, b25..b27
20 := b28*10
21 := (b29:b30)/100
22 := (b31:b32)/6000
23 := (b33:b34)/100
24 := b35*10
25 := b36/100
26 := b37*10
)";
// Bits may be left out between items: b2.2 has no row here, so row 31 takes b2.3 and row 32
// continues with b2.1. Rows 27-35 need exactly nine items, which a bit added by mistake would
// break.
constexpr const char* BodyCan23 = R"(
27-35 := b2.7..b2.3, b2.1, b2.0, b3.7, b3.6
36 := (b4:b5)/6000
37-39 := b6.7..b6.5
40-48 := b6.4..b6.0, b7.7..b7.5, b8
)";
constexpr const char* BodyCan25 = R"(
49 := b2.7
50-59 := b2.6..b2.2, b3.7..b3.3
60-67 := b4.7, b4.6, b5.7..b5.2
)";
constexpr const char* BodyCan21 = R"(
68-69 := b2.7, b2.6
70-79 := b2.5..b2.3, b3.7, b3.6, b4.7..b4.3
80-89 := b4.2, b6.7, b6.6, b7.7, b7.6, b8.7, b9.7, b10.7, b10.5, b10.4
90-99 := b10.3..b10.0, b11.6..b11.1
)";
constexpr const char* BodyCan0F = R"(
100 := b2.7
)";
constexpr const char* BodyCan1D = R"(
101-105 := b2.7..b2.3
)";
// A closing "each" applies the scale to every item of its line, so rows 115-118 are four joined
// pairs divided by 100, and rows 119-121 are three single bytes divided by 100.
constexpr const char* BodyCan28 = R"(
106 := (b2:b3)/100
107 := b4*10
108 := (b5:b6)/100
109 := b7.7
110 := (b11:b12)/100
111 := (b14:b15)/100
112 := b18*10
113-114 := b19, b20
115-118 := b21:b22, b23:b24, b25:b26, b27:b28 each /100
119-121 := b29..b31 each /100
)";
// Row 135 multiplies by 125 and divides by 1000, which is an eighth: a joined value of 8 gives 1.
// Row 133 halves its byte, so odd values end in .5.
constexpr const char* BodyCan27 = R"(
122-131 := b2.7..b2.3, b2.1, b2.0, b3.7, b3.6, b4
132 := b5*10
133 := b6*5/10
134 := (b8:b9)/100
135 := (b10:b11)*125/1000
)";
constexpr const char* BodyCan29 = R"(
136-138 := b2.7..b2.5
)";
// A run of whole bytes works like a run of bits: b10..b15 fills rows 154-159 with one byte each.
// The four items before it take rows 150-153.
constexpr const char* BodyCan26 = R"(
139 := b2.7
140-149 := b2.6, b2.5, b3.7..b3.5, b4, b5, b6.7..b6.5
150-159 := b7, b8.6, b8.5, b9.6, b10..b15
160-163 := b22.7..b22.4
)";
constexpr const char* BodyCan5C = R"(
164 := (b2:b3)/100
165 := b4*10
166 := b5*10
167 := (b6:b7)/100
)";
// Row 171, fed by b2.4, matters twice: the decoder also hands that bit to the configuration panel
// as entry 0, which Answer615BStoresTheTurnSignalOption checks.
constexpr const char* BodyCan5B = R"(
168-172 := b2.7..b2.3
)";
constexpr const char* BodyCan5A = R"(
173-179 := b2.7..b2.1
)";
constexpr const char* BodyCan49 = R"(
180-182 := b2:b3, b4:b5, b6:b7 each *10
183 := b8
184 := (b9:b10)/100
185 := (b11:b12)/100
186 := b13*10
187 := (b14:b15)*10
188 := b16*10
189 := b17*10
190-197 := b18:b19, b20:b21, b22:b23, b24:b25, b26:b27, b28:b29, b30:b31, b32:b33 each /100
)";
constexpr const char* BodyCan48 = R"(
198-199 := b2.7, b2.6
)";
constexpr const char* BodyCan03 = R"(
200 := b2
201 := (b3:b4)/100
202 := (b5:b6)/100
203 := (b7:b8)*10
)";
constexpr const char* BodyCan05 = R"(
204 := b2.7
)";
constexpr const char* BodyCan02 = R"(
205-208 := b2.7, b2.6, b3, b4
)";
constexpr const char* BodyCan4E = R"(
209 := b2
)";
constexpr const char* BodyCan13 = R"(
210 := (b2:b3)/100
211 := (b4:b5)/100
212-213 := b6, b7
214 := (b8:b9)/100
215 := (b10:b11)/100
)";
constexpr const char* BodyCan12 = R"(
216 := b2.7
)";
constexpr const char* BodyCan11 = R"(
217 := b2.7
)";
// In rows 236-238 the offset applies to each byte, so a raw 0 reads as -40 and a raw 40 as 0. The
// joined pairs in rows 222-223, 228-235 and 240-241 have no scale and keep their raw number.
constexpr const char* BodyCan15 = R"(
218-221 := b4:b5, b6:b7, b8:b9, b10:b11 each *10
222-223 := b12:b13, b14:b15
224 := (b16:b17)*10
225-227 := b19:b20, b21:b22, b23:b24 each *10
228-235 := b25:b26, b27:b28, b29:b30, b31:b32, b33:b34, b35:b36, b37:b38, b39:b40
236-238 := b41..b43 each - 40
239 := (b44:b45)*10
240-241 := b46:b47, b48:b49
)";
constexpr const char* BodyCan38 = R"(
242-245 := b2.7..b2.4
)";
constexpr const char* BodyCan14 = R"(
246-249 := b2.7, b2.5..b2.3
250-259 := b2.2, b2.1, b3:b4, b5, b6:b7, b8, b9, b11.7, b11.6, b12:b13
260 := b14:b15
)";
constexpr const char* BodyCan5D = R"(
261-265 := b2:b3, b4:b5, b6:b7, b8:b9, b10:b11 each *10
266-267 := b12:b13, b14
268-271 := b15:b16, b17:b18, b19:b20, b21:b22 each *10
)";
// Row 272 (b2.7) is also the configuration value of entry 1. The highest byte is b18, so a
// complete answer has 19 bytes, the length that the option test gives it.
constexpr const char* BodyCan5E = R"(
272-277 := b2.7..b2.5, b3:b4, b5:b6, b7:b8
278-282 := b9:b10, b11:b12, b13:b14, b15:b16, b17:b18 each *10
)";
constexpr const char* BodyCan33 = R"(
283 := (b2:b3)/100
)";
// The list jumps from b4 to b85, so the answer must be 93 bytes long although few of them are
// used. LengthFor goes by the highest byte, not by the number of items.
constexpr const char* BodyCan31 = R"(
284-290 := b2.7..b2.4, b3, b4, b85
291 := b86.7
292-293 := b90, b91.7
294 := b92.7
)";
constexpr const char* BodyCan43 = R"(
295 := b2.7
296 := b6
)";
constexpr const char* BodyCan42 = R"(
297 := (b2:b3)/6000
)";
constexpr const char* BodyCan44 = R"(
298-303 := b2.7, b2.6, b3, b4, b5.7, b6:b7
)";
constexpr const char* BodyCan41 = R"(
304-309 := b2, b3.7..b3.3
310-316 := b3.2..b3.0, b4..b7
)";
constexpr const char* BodyCan19 = R"(
317 := b2*10
318 := b3.7
319 := (b7:b8)/100
320-321 := b9, b10
322 := b11*10
)";
constexpr const char* BodyCan18 = R"(
323-325 := b2.7..b2.5
)";
constexpr const char* BodyCan2C = R"(
326-328 := b2.7..b2.5
)";
constexpr const char* BodyCan58 = R"(
329 := b2.7
330 := b3*10
331 := (b4:b5)/100
332 := (b6:b7)*10
333 := (b8:b9)/100
334 := (b10:b11)*10
335 := b12
)";
constexpr const char* BodyCan57 = R"(
336 := (b2:b3)/100
337 := b4.7
)";
constexpr const char* BodyCan59 = R"(
338-341 := b2, b3:b4, b5:b6, b7:b8
342 := b9.7
343 := b13.7
344 := b17.7
345 := b21.7
)";
constexpr const char* BodyCan56 = R"(
346-353 := b2.7..b2.0
354 := b3.7
355-359 := b7:b8, b9:b10, b11:b12, b13, b14.7
360-365 := b15.7, b16.7, b17.7, b18.7, b19.7, b20.7
)";
constexpr const char* BodyCan53 = R"(
366 := b2*10
)";
constexpr const char* BodyCan51 = R"(
367-373 := b2.7, b3..b7, b8.7
)";
constexpr const char* BodyCan3E = R"(
374 := b2.7
)";
constexpr const char* BodyCan3B = R"(
375-379 := b2, b3, b4.7, b4.6, b5
)";
constexpr const char* BodyCan1C = R"(
380 := b2*10
381 := (b3:b4)/100
382 := b5.7
383 := b9*10
)";
constexpr const char* BodyCan1B = R"(
384-385 := b2.7, b2.6
)";
constexpr const char* BodyCan1A = R"(
386-392 := b2.7..b2.1
)";
constexpr const char* BodyCan4A = R"(
393-400 := b2.7..b2.3, b3:b4, b5.7, b5.6
)";
// Type 1643 starts its own table at row 0. Bytes 0x30 0x39 join to 12345 and give 12.345 in row 0.
// Rows 1-3 take b6, b5 and b4, against the byte order.
constexpr const char* BodyCanV227 = R"(
0 := (b2:b3)*0.001
1-3 := b6, b5, b4
4 := (b7:b8)*0.001
5 := (b9:b10)*0.001
6 := (b13:b14)*0.1
7 := (b11:b12)*0.01
)";
// Row 8 scales before it adds: b4 = 250 gives 2.5 + 2 = 4.5. The two-bit fields drop bit 0 first,
// so b3 = 6 gives 3 in row 11 and b2 = 2 gives 1 in row 12.
constexpr const char* BodyCanV2C0 = R"(
8 := b4*0.01 + 2
9-12 := b5.0, b5.1, (b3>>1)&0x03, (b2>>1)&0x03
)";
// Row 13 is a sixteenth of its byte, so 16 gives 1. Row 32 subtracts 40 and therefore goes
// negative for raw values below 40.
constexpr const char* BodyCanV2C1 = R"(
13 := b3*625/10000
14-15 := b9.0, b9.4
16 := b4*100
17-19 := b10.6, b10.7, b8.1
20-29 := b9.3, b9.6, b7, b6, b5, b9.5, (b9>>2)&0x03, b9.7, b10.0, b10.1
30-31 := b10.2, b8.0
32 := b2 - 40
)";
// Fields may overlap, so one byte can feed several rows: bit 7 of b29 is row 37 and also the upper
// bit of the two-bit row 38. A change to one row's mask therefore says nothing about its
// neighbours. Row 67 has an offset after the division and runs from 200 to 202.55.
constexpr const char* BodyCanV201 = R"(
33-39 := b8.5, b29.3, (b9>>1)&0x03, b2.7, b29.7, (b29>>6)&0x03, b29.4
40-43 := b12.3, (b12>>5)&0x03, (b3>>2)&0x07, b13.3
44 := b8>>4
45-49 := b3.7, b10.5, b3.4, (b15>>4)&0x03, b3.5
50-59 := b27.7, b13.5, b21.5, b10.4, (b10>>3)&0x0F, b11, b10.7, b20.6, b13.0, b18.2
60 := b18.0
61 := b19/10
62-63 := b14, b13.2
64 := b2>>4
65-66 := b2.5, b22.6
67 := b16/100 + 200
68-77 := b5, b6, b15.0, b2.6, b20.7, b20.1, b20.3, b22.4, b20.0, b7
78 := b21>>4
79-85 := b13.4, b22.5, b3.6, b20.5, b3.3, b4, (b27>>3)&0x0F
86 := b28*10
87-90 := b23:b24, (b26>>3)&0x0F, b25, (b9>>4)&0x07
91 := b9.7
92 := b15.5
93 := b15.7
94-99 := b15.2, (b22>>3)&0x0F, b20.4, b22.7, b8.7, b8.6
100 := b18.7
101 := b26.7
102-109 := (b29>>2)&0x07, b30, b31, b34, b38, (b41>>3)&0x0F, b32, b33
110-119 := b12.2..b12.0, b17, b35..b37, b13.1, b39, b40
120 := b41.7
121 := b42.7
122 := (b43>>3)&0x0F
)";
constexpr const char* BodyCanV213 = R"(
123-129 := b2, b3, b5, b10.7, b8.7, b9.7, b6.6
130-139 := b6.2, b6.0, b7.7, b6.4, b6.5, b6.3, b6.1, b6.7, b4, b7.6
140 := b11.7
)";
// V3Answers refers to these rows by number, so renumbering here moves the v.3 rows as well. Rows
// 211-213, the bits of b13, have no place in the v.3 answer. For the scales, b22 = 128 gives 50 in
// row 144 and b18 = 0 gives -80 in row 179.
constexpr const char* BodyCanV210 = R"(
141-143 := b2.2, b12.4, b12.6
144 := b22*390.625/1000
145-147 := b25.6, b11.4, b9.3
148 := b21*78/1000
149 := b12.7
150-159 := b27.6, b3.3, b25.5, b15.7..b15.1
160-169 := b15.0, b26.4, b3.4, b29.1, b29.0, b2.0, b3.5, b2.1, b3.6, b3.7
170-172 := b26.5, b26.3, b26.0
173 := b16.7
174 := b17 - 40
175 := b23*32
176 := b9.7
177-178 := b29.3, b30.6
179 := b18/2 - 80
180-189 := b26.1, b25.3, b5.4, b11.2, b4.0, b4.3, b4.1, b4.2, b2.6, b8.6
190 := b19 - 40
191-195 := b11.6, b16.5, b2.7, b25.0, b25.1
196 := b5.7
197-204 := b10.7..b10.4, b3.2, b3.1, b25.4, b27.3
205 := b20*100
206-209 := b29.2, b30.5, b26.6, b2.3
210 := b14 - 40
211-219 := b13.6, b13.7, b13.5, b11.3, b4.5, b8.2, b9.5, b9.4, b25.7
220-229 := b11.1, b8.3..b8.5, b9.2, b8.0, (b24>>4)&0x07, b8.1, b27.4, b4.6
230-239 := b3.0, b11.0, b4.7, b11.7, b26.2, b11.5, b27.7, b4.4, b2.4, b2.5
240-241 := b29.4, b30.7
242 := (b6:b7)/100
243-249 := b9.1, b27.2, b27.1, b8.7, b5.3..b5.1
250-254 := b5.0, b9.0, b12.5, b10.3, b10.2
255 := b32.7
256-257 := b31, b29.5
258 := b29.7
)";
// Row 292 keeps the top seven bits of the joined pair, so 0xFFFF gives 127. Row 281 takes four
// bits from the middle of b39: 0xFF shifted by 3 is 31, and the mask leaves 15. The v.3 answer
// leaves row 281 out and stores the whole byte instead.
constexpr const char* BodyCanV211 = R"(
259 := b4.6
260-269 := b5.7, b2.5, b38.5, b3.0, b7.7, b8.7, (b38>>4)&0x03, b4.0, b2.3, b2.4
270 := b9.7
271 := b13.7
272 := b17.7
273 := b21.7
274-279 := b2.7, b2.0, b3.7, b3.5, b3.6, b4.3
280-289 := b4.4, (b39>>3)&0x0F, b25, b28, b4.7, b4.5, b2.1, b2.2, b36:b37, b4.1
290 := b40.7
291 := b4.2
292 := (b26:b27)>>9
293-294 := b3.4, b38.7
)";

// Ties one list to the unit type and the head bytes that select it. The name becomes part of a
// test name, so it must be unique and hold only letters, digits and underscores.
struct BodyAnswer {
  const char* name;
  std::int32_t type;
  std::vector<std::uint8_t> head;
  const char* rows;
};
// GoogleTest finds this overload through the argument's namespace and prints the short name, in
// place of a dump of the struct's bytes, when a case fails.
void PrintTo(const BodyAnswer& c, std::ostream* os) { *os << c.name; }

// Serves two readers: the row tests take every entry as a case, and HeadsOf61 picks out the heads
// of one type. A new answer needs its entry here, a matching row range in Coverage() and a new
// count in RenaultBodyTables. The same identifier may occur under two types, as 0x27 does for 1641
// and 1643, since the type is part of the choice.
std::vector<BodyAnswer> Answers61() {
  return {
      {"LoganA2", 1640, {0x61, 0xA2}, LoganA2},
      {"LoganD1", 1640, {0x61, 0xD1}, LoganD1},
      {"LoganD0", 1640, {0x61, 0xD0}, LoganD0},
      {"Logan94", 1640, {0x61, 0x94}, Logan94},
      {"LoganDC", 1640, {0x61, 0xDC}, LoganDC},
      {"LoganDB", 1640, {0x61, 0xDB}, LoganDB},
      {"LoganDD", 1640, {0x61, 0xDD}, LoganDD},
      {"LoganDE", 1640, {0x61, 0xDE}, LoganDE},
      {"BodyCan0E", 1641, {0x61, 0x0E}, BodyCan0E},
      {"BodyCan06", 1641, {0x61, 0x06}, BodyCan06},
      {"BodyCan0C", 1641, {0x61, 0x0C}, BodyCan0C},
      {"BodyCan24", 1641, {0x61, 0x24}, BodyCan24},
      {"BodyCan23", 1641, {0x61, 0x23}, BodyCan23},
      {"BodyCan25", 1641, {0x61, 0x25}, BodyCan25},
      {"BodyCan21", 1641, {0x61, 0x21}, BodyCan21},
      {"BodyCan0F", 1641, {0x61, 0x0F}, BodyCan0F},
      {"BodyCan1D", 1641, {0x61, 0x1D}, BodyCan1D},
      {"BodyCan28", 1641, {0x61, 0x28}, BodyCan28},
      {"BodyCan27", 1641, {0x61, 0x27}, BodyCan27},
      {"BodyCan29", 1641, {0x61, 0x29}, BodyCan29},
      {"BodyCan26", 1641, {0x61, 0x26}, BodyCan26},
      {"BodyCan5C", 1641, {0x61, 0x5C}, BodyCan5C},
      {"BodyCan5B", 1641, {0x61, 0x5B}, BodyCan5B},
      {"BodyCan5A", 1641, {0x61, 0x5A}, BodyCan5A},
      {"BodyCan49", 1641, {0x61, 0x49}, BodyCan49},
      {"BodyCan48", 1641, {0x61, 0x48}, BodyCan48},
      {"BodyCan03", 1641, {0x61, 0x03}, BodyCan03},
      {"BodyCan05", 1641, {0x61, 0x05}, BodyCan05},
      {"BodyCan02", 1641, {0x61, 0x02}, BodyCan02},
      {"BodyCan4E", 1641, {0x61, 0x4E}, BodyCan4E},
      {"BodyCan13", 1641, {0x61, 0x13}, BodyCan13},
      {"BodyCan12", 1641, {0x61, 0x12}, BodyCan12},
      {"BodyCan11", 1641, {0x61, 0x11}, BodyCan11},
      {"BodyCan15", 1641, {0x61, 0x15}, BodyCan15},
      {"BodyCan38", 1641, {0x61, 0x38}, BodyCan38},
      {"BodyCan14", 1641, {0x61, 0x14}, BodyCan14},
      {"BodyCan5D", 1641, {0x61, 0x5D}, BodyCan5D},
      {"BodyCan5E", 1641, {0x61, 0x5E}, BodyCan5E},
      {"BodyCan33", 1641, {0x61, 0x33}, BodyCan33},
      {"BodyCan31", 1641, {0x61, 0x31}, BodyCan31},
      {"BodyCan43", 1641, {0x61, 0x43}, BodyCan43},
      {"BodyCan42", 1641, {0x61, 0x42}, BodyCan42},
      {"BodyCan44", 1641, {0x61, 0x44}, BodyCan44},
      {"BodyCan41", 1641, {0x61, 0x41}, BodyCan41},
      {"BodyCan19", 1641, {0x61, 0x19}, BodyCan19},
      {"BodyCan18", 1641, {0x61, 0x18}, BodyCan18},
      {"BodyCan2C", 1641, {0x61, 0x2C}, BodyCan2C},
      {"BodyCan58", 1641, {0x61, 0x58}, BodyCan58},
      {"BodyCan57", 1641, {0x61, 0x57}, BodyCan57},
      {"BodyCan59", 1641, {0x61, 0x59}, BodyCan59},
      {"BodyCan56", 1641, {0x61, 0x56}, BodyCan56},
      {"BodyCan53", 1641, {0x61, 0x53}, BodyCan53},
      {"BodyCan51", 1641, {0x61, 0x51}, BodyCan51},
      {"BodyCan3E", 1641, {0x61, 0x3E}, BodyCan3E},
      {"BodyCan3B", 1641, {0x61, 0x3B}, BodyCan3B},
      {"BodyCan1C", 1641, {0x61, 0x1C}, BodyCan1C},
      {"BodyCan1B", 1641, {0x61, 0x1B}, BodyCan1B},
      {"BodyCan1A", 1641, {0x61, 0x1A}, BodyCan1A},
      {"BodyCan4A", 1641, {0x61, 0x4A}, BodyCan4A},
      {"BodyCanV227", 1643, {0x61, 0x27}, BodyCanV227},
      {"BodyCanV2C0", 1643, {0x61, 0xC0}, BodyCanV2C0},
      {"BodyCanV2C1", 1643, {0x61, 0xC1}, BodyCanV2C1},
      {"BodyCanV201", 1643, {0x61, 0x01}, BodyCanV201},
      {"BodyCanV213", 1643, {0x61, 0x13}, BodyCanV213},
      {"BodyCanV210", 1643, {0x61, 0x10}, BodyCanV210},
      {"BodyCanV211", 1643, {0x61, 0x11}, BodyCanV211},
  };
}

// Adds nothing to the base class; it exists so that the parameterised test below can be bound to
// the BodyAnswer cases.
class RenaultBodyRows : public ::testing::TestWithParam<BodyAnswer> {};

// The oracle and the text are separate arguments because a v.3 oracle is assembled from two lists
// and has no single text of its own; the text is used just to size the answer.
void ExpectListed(std::int32_t type, const std::vector<std::uint8_t>& head,
                  const RowListOracle& oracle, std::string_view rows) {
  // The length must cover the head as well as the listed bytes. Since LengthFor returns at least
  // 3, the heads used here, of two or three bytes, fit in either case.
  const std::size_t length = std::max(LengthFor(rows), head.size());
  // The head is passed as a braced list, whose element count is fixed when compiled, so each size
  // needs its own call. Any size other than 2 takes the second branch and reads head[2]; callers
  // must pass two or three bytes.
  if (head.size() == 2) {
    testing::ExpectRowsAsListed(type, {head[0], head[1]}, length, oracle);
  } else {
    testing::ExpectRowsAsListed(type, {head[0], head[1], head[2]}, length, oracle);
  }
}

// Each answer writes exactly the rows its list gives, with the list's values, and reads no byte
// past the answer.
TEST_P(RenaultBodyRows, AnswerWritesItsListedRows) {
  const BodyAnswer& c = GetParam();
  ExpectListed(c.type, c.head, RowListOracle(c.rows), c.rows);
}

// The lambda turns the case name into the last part of the test name, so a failure reads
// Lists/RenaultBodyRows.AnswerWritesItsListedRows/LoganD1 and can be filtered by it, where the
// default would be an index.
INSTANTIATE_TEST_SUITE_P(Lists, RenaultBodyRows, ::testing::ValuesIn(Answers61()),
                         [](const ::testing::TestParamInfo<BodyAnswer>& info) {
                           return std::string(info.param.name);
                         });

// v.3 stores what v.2 stores in rows A-B in rows C-D, and adds its own rows.
struct RowsAs {
  // The v.2 block includes both its ends, so {0, 7, 0} covers eight rows.
  int from;
  int to;
  // The v.3 row that receives row `from`; the others follow at the same distance. With {214, 256,
  // 224}, row 214 goes to 224 and row 256 to 266.
  int first;
};
// Describes a v.3 answer as a difference from v.2, so that a shared formula is written once. The
// head is 0x61 and `id`. `ownRows` is empty when v.3 adds nothing, and its row numbers are already
// v.3 numbers.
struct V3Answer {
  const char* name;
  std::uint8_t id;
  const char* v2rows;
  std::vector<RowsAs> moved;
  const char* ownRows;
};

// The blocks and own rows together must fill 0-320 without overlap. Row 123 goes to b44 of answer
// 0x01, which pushes answer 0x13 one row up, from 123-140 to 124-141. Answer 0x10 moves in two
// blocks because v.2 rows 211-213 are left out, so the shift is 13 before the gap and 10 after it.
// Answer 0x11 is split round row 281, whose place goes to an own row, 292.
std::vector<V3Answer> V3Answers() {
  return {
      {"BodyCanV327", 0x27, BodyCanV227, {{0, 7, 0}}, ""},
      {"BodyCanV3C0", 0xC0, BodyCanV2C0, {{8, 12, 8}}, ""},
      {"BodyCanV3C1", 0xC1, BodyCanV2C1, {{13, 32, 13}}, ""},
      {"BodyCanV301", 0x01, BodyCanV201, {{33, 122, 33}}, "123 := b44"},
      {"BodyCanV313", 0x13, BodyCanV213, {{123, 140, 124}}, R"(
142 := b12.7
143 := (b12>>3)&0x0F
144 := b13.7
145 := (b13>>3)&0x0F
146 := b14.7
147 := (b14>>3)&0x0F
148 := b15.7
149-150 := (b15>>4)&0x07, (b15>>1)&0x03
151-152 := b16>>4, b16.7
153 := b17>>5
)"},
      {"BodyCanV310", 0x10, BodyCanV210, {{141, 210, 154}, {214, 256, 224}},
       "267-269 := (b32>>5)&0x03, b32.3, b32.2"},
      {"BodyCanV311", 0x11, BodyCanV211, {{259, 280, 270}, {282, 293, 293}}, R"(
292 := b39
305-306 := b44, b45
307-319 := b46.7, b50.7, b54.7, b58.7, b62.7, b66.7, b70.7, b74.7, b78.7, b82.7, b86.7, b90.7, b94.7
320 := b98.7
)"},
  };
}

// Builds the v.3 expectation by taking the own rows first and then copying each v.2 formula to its
// new number. The formulas move as text, so their byte positions stay as in v.2.
RowListOracle V3List(const V3Answer& c) {
  const RowListOracle v2(c.v2rows);
  std::map<int, std::string> rows = RowListOracle(c.ownRows).Rows();
  for (const RowsAs& m : c.moved) {
    for (int row = m.from; row <= m.to; ++row) {
      // emplace refuses a row that is already present, so two blocks, or a block and an own row,
      // claiming the same number fail the test and do not overwrite each other silently. at()
      // throws if a block names a row that the v.2 list lacks. For {141, 210, 154}, row 144 is
      // stored as 154 + 144 - 141 = 157.
      EXPECT_TRUE(rows.emplace(m.first + row - m.from, v2.Rows().at(row)).second) << row;
    }
  }
  return RowListOracle(std::move(rows), testing::SignedNotation{});
}

// The v.3 cases run in one test, with SCOPED_TRACE naming the answer, since their oracles are
// assembled and not read straight from a list.
TEST(RenaultBodyCanV3, EveryAnswerWritesTheV2RowsMovedAndItsOwn) {
  for (const V3Answer& c : V3Answers()) {
    SCOPED_TRACE(c.name);
    // The joined text is scanned for byte numbers and never parsed as a list. Both parts are
    // needed: for answer 0x11 the v.2 part ends at b40, while the own rows reach b98 and so
    // require 99 bytes.
    const std::string all = std::string(c.v2rows) + c.ownRows;
    ExpectListed(1644, {0x61, c.id}, V3List(c), all);
  }
}

// ---------------------------------------------------------------------------------------------
// The answers 62, one data identifier each.
// ---------------------------------------------------------------------------------------------

struct IdentifierList {
  // The identifier travels high byte first in bytes 1 and 2 of the answer, so 0x8057 has the head
  // 62 80 57 and its data begins at b3.
  std::uint16_t identifier;
  const char* rows;
};

// The entries follow no row order, and none is needed, since each is decoded by itself. Three
// bytes join as high, middle, low: 00 27 10 under 0x8061 is 10000, and divided by 100 gives 100.
// Under 0x8057, 00 64 is 100 and gives 39.063.
std::vector<IdentifierList> EmmIdentifiers() {
  return {
      {0x8000, "0 := b3:b4:b5"},
      {0x8030, "1 := b3"},
      {0x8037, "2 := b3.7"},
      {0x8062, "3 := b3"},
      {0x8057, "4 := (b3:b4)*0.39063"},
      {0x8032, "5 := b3"},
      {0x8036, "6 := b3.7"},
      {0x8033, "7 := b3"},
      {0x8025, "8 := b3"},
      {0x8047, "9 := b3"},
      {0x8064, "10 := b3*5/10"},
      {0x8071, "11 := b3*5/10"},
      {0x8013, "12 := b3"},
      {0x8012, "13 := b3"},
      {0x8019, "14 := b3"},
      {0x8022, "15 := b3"},
      {0x8026, "16 := b3"},
      {0x8031, "17 := b3"},
      {0x8072, "18 := b3"},
      {0x8035, "19 := b3 - 40"},
      {0x8027, "20 := b3"},
      {0x8007, "21 := b3"},
      {0x8008, "22 := b3"},
      {0x8034, "23 := b3 - 40"},
      {0x8067, "24 := b3"},
      {0x8006, "25 := b3"},
      {0x8068, "26 := b3"},
      {0x8041, "27 := b3"},
      {0x8061, "28 := (b3:b4:b5)/100"},
      {0x8014, "29 := b3"},
      {0x8060, "30 := b3"},
      {0x8021, "31 := b3"},
      {0x8065, "32 := (b3:b4)*125/1000"},
      {0x8015, "33 := b3"},
      {0x8023, "34 := b3"},
      {0x8024, "35 := b3"},
      {0x8029, "36 := b3"},
      {0x8045, "37 := b3"},
      {0x8046, "38 := b3"},
      {0x8003, "39 := b3"},
      {0x8009, "40 := b3.7"},
      {0x8070, "41 := b3.7"},
      {0x8010, "42 := b3"},
      {0x8004, "43 := b3"},
      {0x8002, "44 := b3.7"},
      {0x8017, "45 := (b3:b4)*0.01"},
      {0x8005, "46 := b3"},
      {0x8049, "47 := (b3:b4)*0.0625"},
      {0x8011, "48 := (b3:b4)*0.125"},
  };
}

// 1680 and 1683: the eleven configuration identifiers, the other 0x01xx identifiers, then the
// rest.
std::vector<IdentifierList> ClusterV1Identifiers() {
  // Identifier 0x0207 fills two rows from overlapping bytes. Row 34 reads b3-b5 as an unsigned
  // number; row 154 reads b3-b6 as a signed 32-bit number, which the list spells out by
  // subtracting 4294967296 once b3 is 128 or more. FF FF FF 00 thus gives 16777215 in row 34 and
  // -256/256 = -1 in row 154. Rows 51, 145 and 146 have no formula here, and Coverage() leaves
  // them out too.
  return {
      {0x0104, "3 := b3&0x01"},
      {0x0105, "4 := b3&0x03"},
      {0x0106, "5 := b3&0x03"},
      {0x0109, "8 := b3&0x01"},
      {0x010F, "13 := b3&0x01"},
      {0x0117, "20 := b3&0x03"},
      {0x0121, "23 := b3&0x01"},
      {0x0122, "24 := b3&0x03"},
      {0x0118, "39 := b3&0x01"},
      {0x0119, "40 := b3&0x1F"},
      {0x011B, "41 := b3&0x01"},
      {0x0101, "0 := b3&0x1F"},
      {0x0116, "19 := b3&0x01"},
      {0x0102, "1 := b3&0x03"},
      {0x011A, "42 := b3&0x01"},
      {0x0103, "2 := b3&0x07"},
      {0x011D, "21 := b3&0x0F"},
      {0x0107, "6 := b3&0x01"},
      {0x0120, "22 := b3&0x01"},
      {0x0108, "7 := b3&0x03"},
      {0x0123, "25 := b3&0x01"},
      {0x010A, "9 := b3&0x01"},
      {0x0124, "26 := b3&0x01"},
      {0x010B, "10 := b3&0x01"},
      {0x0125, "27 := b3&0x07"},
      {0x010C, "11 := b3&0x01"},
      {0x0126, "149 := b3&0x01"},
      {0x010D, "12 := b3&0x03"},
      {0x0128, "28 := b3"},
      {0x010E, "151 := b3&0x07"},
      {0x0129, "29 := b3&0x07"},
      {0x0110, "14 := b3&0x01"},
      {0x012A, "30 := b3&0x01"},
      {0x0111, "15 := b3&0x01"},
      {0x012B, "31 := b3&0x01"},
      {0x0112, "16 := b3&0x01"},
      {0x012C, "43 := b3*100"},
      {0x0113, "17 := b3&0x01"},
      {0x012D, "153 := b3&0x01"},
      {0x0114, "148 := b3&0x01"},
      {0x0149, "150 := b3&0x01"},
      {0x0115, "18 := b3&0x03"},
      {0x014D, "152 := b3&0x01"},
      {0x0205, "32 := b3 - 40"},
      {0x0206, "33 := b3"},
      {0x0207, "34 := b3*65536 + b4*256 + b5\n"
               "154 := b3:b4:b5:b6/256 when b3 < 128, else (b3:b4:b5:b6 - 4294967296)/256"},
      {0x0208, "35 := b3"},
      {0x0305, "36 := b3/10"},
      {0x0314, "155 := b3"},
      {0x0315, "156 := b3"},
      {0x0316, "157 := b3"},
      {0x0317, "158 := b3"},
      {0x0318, "159 := b3"},
      {0x0319, "160 := b3"},
      {0x031A, "161 := b3"},
      {0x031B, "162 := b3"},
      {0x031E, "37 := b3/10"},
      {0x0320, "38 := b3&0x01"},
      {0x2001, "86 := (b3>>1)&0x03"},
      {0x2002, "87 := (b3>>1)&0x03"},
      {0x2003, "88 := (b3>>1)&0x03"},
      {0x2004, "89 := b11:b12\n90 := b9:b10\n91 := b7:b8\n92 := b5:b6\n93 := b3:b4"},
      {0x2005, "94 := b3:b4"},
      {0x2006, "95 := b3:b4"},
      {0x2007, "96 := b3.0"},
      {0x2008, "147 := b3&0x03"},
      {0x2009, "97 := (b3>>1)&0x03"},
      {0x200A, "98 := b3.0\n99 := b3.1\n100 := b3.2"},
      {0x200B, "103 := b3.7\n104 := b3.6\n105 := b3.5\n106 := b3.4\n107 := b3.3"},
      {0x200C, "101 := b5 - 40\n102 := b3:b4"},
      {0x200D, "108 := b3.0"},
      {0x200E, "109 := b3:b4"},
      {0x20F0, "110 := b6.6\n111 := b6.5\n112 := b6.4\n113 := b6.3\n114 := b6.1\n115 := b6.2\n"
               "116 := b6.0\n117 := b5.1\n118 := b5.0\n"
               "119-125 := b4.6, b4.5, b4.4, b4.3, b4.2, b4.1, b4.0\n126 := b3.1\n127 := b3.0"},
      {0x20F1, "128-132 := b4.3, b4.4, b4.5, b4.6, b4.7\n133-137 := b3.3, b3.4, b3.5, b3.6, b3.7"},
      {0x20F2, "138 := b3.3\n139 := b3.5"},
      {0x20F3, "140 := b3.0"},
      {0x20F4, "141-144 := b3.0, b3.1, b3.2, b3.3"},
      {0x2101, "44 := b3:b4"},
      {0x2102, "45 := b3:b4*50"},
      {0x2104, "46 := b3*65536 + b4*256 + b5"},
      {0x2201, "47 := b3:b4/100"},
      {0x2202, "48 := b3:b4/100"},
      {0x2203, "49 := b3:b4/100"},
      {0x2205, "50 := b3:b4/100"},
      {0x2401, "52-59 := b3.0, b3.1, b3.2, b3.3, b3.4, b3.5, b3.6, b3.7"},
      {0x2402, "60 := b3"},
      {0x2403, "61 := b3"},
      {0x2404, "62 := b3"},
      {0x2408, "65 := b3"},
      {0x2409, "66 := b3"},
      {0x240B, "63 := b3"},
      {0x240C, "64 := b3"},
      {0x2405, "67-73 := b3.0, b3.1, b3.2, b3.3, b3.4, b3.5, b3.6"},
      {0x2406, "74 := b3.0\n75 := b3.1"},
      {0x2407, "76-79 := b3.0, b3.1, b3.2, b3.3"},
      // Row 85 keeps the value the unit computes for it: b3.1 once more.
      {0x240A, "80 := b4.5\n81 := b4.6\n82 := b4.7\n83 := b3.0\n84 := b3.1\n85 := b3.1"},
  };
}

// Supplies rows 63-81 of type 1681. The lower rows come from ClusterV2Answer6101, an answer of the
// other service, so a coverage check of this type needs both sources.
std::vector<IdentifierList> ClusterV2Identifiers() {
  return {
      {0x0101, "70 := b3"},
      {0x0121, "80 := b3"},
      {0x0104, "73 := b3"},
      {0x0130, "81 := b3"},
      {0x0105, "74 := b3"},
      {0x0201, "67 := b3:b4"},
      {0x0106, "63 := b3"},
      {0x0202, "68 := b3:b4"},
      {0x0109, "79 := b3"},
      {0x0203, "76 := b3"},
      {0x010A, "64 := b3"},
      {0x0205, "72 := b3*65536 + b4*256 + b5"},
      {0x010B, "65 := b3"},
      {0x0206, "75 := b3"},
      {0x010E, "71 := b3"},
      {0x2601, "69 := b3:b4"},
      {0x010F, "66 := b3"},
      {0x0117, "77 := b3"},
      {0x0118, "78 := b3"},
  };
}

// Kept out of Answers61 because it belongs to type 1681, whose other answers start with 0x62. It
// needs 47 bytes, up to b46 in row 57. There is no row 13 or 14, and the expected set in
// Coverage() has the same gap.
constexpr const char* ClusterV2Answer6101 = R"(
0 := b5:b6/100
1 := b7:b8/100
2 := b9*65536 + b10*256 + b11
3 := b12:b13/8
4 := b14*8/10
5 := b15 - 40
6 := b25.1
7 := b38:b39/10
8 := b40 - 40
9 := b42.7
10 := (b17>>7)&0x1F
11 := (b17:b18>>11)&0x1FF + 650
12 := ((b18:b19>>10)&0x1FF)*10 - 500
15 := (b21>>6)&0x0F
16-23 := b23.7, b23.6, b23.5, b23.4, b23.3, b23.2, b23.1, b23.0
24-31 := b24.7, b24.6, b24.5, b24.4, b24.3, b24.2, b24.1, b24.0
32-37 := b25.7, b25.6, b25.5, b25.4, b25.3, b25.2
38 := (b28>>7)&0x1F
39 := (b31>>7)&0x1F
40 := b31.2
41 := (b31>>1)&0x03
42 := b35.6
43 := b35.7
44-49 := b35.5, b35.4, b35.3, b35.2, b35.1, b35.0
50-52 := b36.7, b36.6, b36.5
53 := b42.5
54 := b42.4
55 := b42.6
56 := b43:b44
57 := b45:b46
58 := b41.7
59-62 := b26.7, b26.6, b26.5, b26.4
)";

// 1682, 191 and 192.
std::vector<IdentifierList> LadaClusterIdentifiers() {
  // A colon binds more tightly than the arithmetic: row 10 joins b21 and b22 first, so 80 00 is
  // 32768, times 393210/65535 = 6, which gives 196608. Byte b21 also feeds row 9 by itself, as
  // 128/2 = 64. Rows 7 and 40 are signed 32-bit values in the same spelling as above. Where a
  // field is to be read as a small number, the list shifts it down after masking: row 31 turns
  // 0x38 into 7.
  return {
      {0x0001, R"(
0 := b3
1 := b4*25.5/255
2 := b5 - 41
3 := b6:b7/4
4 := b8
5 := b9 - 41
6 := b10:b11*141.556/65535
7 := b12:b13:b14:b15/10 when b12 < 128, else (b12:b13:b14:b15 - 4294967296)/10
8 := b16:b17/10
9 := b21/2
10 := b21:b22*393210/65535
11 := b23:b24
12 := b25&0x10
13 := b25&0x08
14 := b25&0x04
15 := b25&0x02
16 := b25&0x01
)"},
      {0x0003, R"(
17 := b3*25.5/255
18-22 := b4, b5, b6, b7, b8 each *5/255
23 := b9&0x01
24 := b9&0x02
25 := b9&0x04
26 := b9&0x08
)"},
      {0x0100, R"(
27 := b3&0x01
28 := b4&0x04
29 := b4&0x08
30 := b5&0x07
31 := (b5&0x38)>>3
32 := b3&0x10
33 := b3&0x20
34 := (b3&0xC0)>>6
35 := (b3&0x0E)>>1
36 := b4&0x03
37 := b4&0x10
38 := b4&0x20
39 := (b4&0xC0)>>6
)"},
      {0x0200, "40 := b3:b4:b5:b6 when b3 < 128, else b3:b4:b5:b6 - 4294967296"},
      {0x0300, "41 := b3"},
      {0x0400, "42 := b3:b4"},
      {0x0500, "43 := b3:b4"},
      {0x0600, "44 := b3&0x02"},
  };
}

// The order inside an entry matters where rows and bytes run in opposite directions: under 0x0301
// row 212 is b4 and row 213 is b3. The 24-bit fields keep their top four bits, so FF FF FF under
// 0x2101 is 15 after the shift and 0.15 after the scale. Under 0x200C the bytes b6:b7 fill row 113
// with an offset of -400, while b3-b5 form the 24-bit row 114.
std::vector<IdentifierList> ClusterV4Identifiers() {
  return {
      {0x0101, "210 := b3"},
      {0x013A, "202 := b3"},
      {0x0318, "40 := b3"},
      {0x0102, "211 := b3"},
      {0x013B, "196 := b3"},
      {0x0319, "41 := b3"},
      {0x0103, "224 := b3"},
      {0x013C, "197 := b3*100"},
      {0x031A, "42 := b3"},
      {0x0104, "216 := b3"},
      {0x013F, "195 := b3"},
      {0x031B, "43 := b3"},
      {0x0105, "135 := b3"},
      {0x0141, "215 := b3"},
      {0x031C, "44 := b3"},
      {0x0106, "166 := b3"},
      {0x0144, "304 := b3"},
      {0x031E, "45 := b3/10"},
      {0x0107, "165 := b3"},
      {0x0145, "282 := b3"},
      {0x0320, "48 := b3"},
      {0x0108, "223 := b3"},
      {0x0146, "133 := b3"},
      {0x2001, "102 := (b3>>1)&0x03"},
      {0x0109, "214 := b3"},
      {0x0147, "238 := b3"},
      {0x2002, "103 := (b3>>1)&0x03"},
      {0x010A, "0 := b3"},
      {0x014A, "229 := b3"},
      {0x2003, "104 := (b3>>1)&0x03"},
      {0x010D, "122 := b3"},
      {0x014B, "283 := b3"},
      {0x2005, "110 := b3:b4"},
      {0x010E, "123 := b3"},
      {0x014C, "284 := b3"},
      {0x2006, "111 := b3:b4"},
      {0x010F, "1 := b3"},
      {0x014E, "294 := b3"},
      {0x2009, "112 := (b3>>2)&0x07"},
      {0x0117, "124 := b3"},
      {0x014F, "295 := b3"},
      {0x20C0, "184 := (b3>>1)&0x03"},
      {0x011B, "125 := b3"},
      {0x0150, "303 := b3"},
      {0x20C1, "185 := b3"},
      {0x011D, "228 := b3"},
      {0x01C0, "308 := b3:b4"},
      {0x20F5, "209 := (b3>>1)&0x03"},
      {0x0120, "126 := b3"},
      {0x01C1, "309 := b3:b4"},
      {0x2104, "51 := b3*65536 + b4*256 + b5"},
      {0x0122, "127 := b3"},
      {0x0201, "208 := b3:b4"},
      {0x2105, "227 := (b3>>3)&0x0F"},
      {0x012B, "292 := b3"},
      {0x0202, "207 := b3:b4"},
      {0x2201, "52 := b3:b4/100"},
      {0x012C, "128 := b3*100"},
      {0x0203, "206 := b3:b4"},
      {0x2202, "53 := b3:b4/100"},
      {0x012E, "129 := b3"},
      {0x0204, "205 := b3:b4"},
      {0x2203, "54 := b3:b4/100"},
      {0x0130, "167 := b3"},
      {0x0205, "193 := b3 - 40"},
      {0x2205, "56 := b3:b4/100"},
      {0x0136, "217 := b3"},
      {0x0206, "192 := b3"},
      {0x2401, "57 := b3"},
      {0x0138, "204 := b3"},
      {0x0207, "134 := b3*65536 + b4*256 + b5"},
      {0x2402, "58 := b3"},
      {0x0139, "203 := b3"},
      {0x0208, "194 := b3"},
      {0x2403, "59 := b3"},
      {0x020B, "288 := b3:b4"},
      {0x0305, "121 := b3/10"},
      {0x2404, "60 := b3"},
      {0x020C, "201 := b3:b4"},
      {0x0314, "36 := b3"},
      {0x2408, "61 := b3"},
      {0x020D, "200 := b3:b4"},
      {0x0315, "37 := b3"},
      {0x2409, "62 := b3"},
      {0x020E, "199 := b3:b4"},
      {0x0316, "38 := b3"},
      {0x2606, "119 := b3"},
      {0x020F, "198 := b3:b4"},
      {0x0317, "39 := b3"},
      {0x2607, "120 := b3"},
      {0x022A, "301 := b3"},
      {0xF010, "290 := b3:b4"},
      {0xF1A0, "287 := b3.7"},
      {0x022B, "302 := b3"},
      {0xF180, "285 := (b3>>7)&0x1F"},
      // b3:b4:b5 shifted right by 20 and masked with 0xFFFFF.
      {0x2101, "49 := (b3:b4:b5>>20)/100"},
      {0x2102, "50 := (b3:b4:b5>>20)*10/1000"},
      // The 10-bit fields: the top ten bits of b3:b4.
      {0xF012, "291 := ((b3:b4)>>6)&0x3FF"},
      {0xF196, "286 := ((b3:b4)>>6)&0x3FF"},
      {0x0302, "2 := b3/100\n3 := b4/100"},
      {0x0303, "4 := b3/100\n5 := b4/100"},
      {0x0304, "6 := b3/100\n7 := b4/100"},
      {0x0306, "8 := b3\n9 := b4\n10 := b5"},
      {0x0307, "11 := b3\n12 := b4\n13 := b5"},
      {0x0308, "14 := b4:b5\n15 := b3"},
      {0x0309, "16 := b4:b5\n17 := b3"},
      {0x030A, "18 := b3\n19 := b4:b5"},
      {0x030B, "20 := b3\n21 := b4:b5"},
      {0x030C, "22 := b3\n23 := b4:b5"},
      {0x030D, "24 := b3\n25 := b4:b5"},
      {0x030E, "26 := b3\n27 := b4:b5"},
      {0x030F, "28 := b3\n29 := b4:b5"},
      {0x0310, "30 := b3\n31 := b4:b5"},
      {0x0311, "32 := b3\n33 := b4:b5"},
      {0x0312, "34 := b3\n35 := b4:b5"},
      {0x031D, "130 := b3\n131 := b4/10\n132 := b5/10"},
      {0x031F, "46 := b3/10\n47 := b4*10"},
      {0x0301, "212 := b4\n213 := b3"},
      {0x2004, "105 := b3:b4\n106 := b5:b6\n107 := b7:b8\n108 := b9:b10\n109 := b11:b12"},
      {0x200C, "113 := b6:b7/10 - 400\n114 := b3*65536 + b4*256 + b5"},
      {0x200E, "115 := b3:b4\n116 := b5:b6"},
      {0x2405, "63 := (b3>>1)&0x03\n64-69 := b3.2, b3.3, b3.4, b3.5, b3.6, b3.7"},
      {0x2406, "70 := b3.0\n71 := b3.1"},
      {0x2407, "72 := b3.0\n73 := b3.1"},
      {0x240A, "74 := b3.1\n75 := b3.0\n76-81 := b3.7, b3.6, b3.5, b3.4, b3.3, b3.2\n"
               "82-89 := b4.7..b4.0\n90-97 := b5.7..b5.0\n98 := b6.7\n99 := b6.6\n100 := b6.5\n"
               "101 := b6.3"},
      {0x240E, "239-243 := b3.7, b3.6, b3.5, b3.4, b3.3\n244 := b3.1"},
      {0x240F, "298 := b3:b4\n299 := b5:b6"},
      {0x2410, "306 := b7:b8/100\n307 := b9:b10/100"},
      {0x2701, "218 := (b3>>7)&0x03\n219 := (b5>>7)&0x03\n220 := (b7>>7)&0x03\n"
               "221 := (b9>>7)&0x03\n222 := (b11>>7)&0x03"},
      {0x2702, "225 := (b3>>7)&0x03\n226 := (b5>>7)&0x03"},
      {0x010B, "168-175 := b3.7..b3.0\n176-183 := b4.7..b4.0"},
      {0x010C, "136-143 := b3.7..b3.0\n144-151 := b4.7..b4.0\n152-159 := b5.7..b5.0\n"
               "160-164 := b6.7, b6.6, b6.5, b6.4, b6.3\n296 := (b3>>7)&0x3F\n"
               "297 := (b3>>7)&0x3F"},
      {0x0118, "230 := b3.7\n231 := b3.6\n232 := b3.5\n233 := b3.4\n234 := b3.2\n235 := b3.3\n"
               "236 := b3.1\n237 := b3.0"},
      {0x0137, "245 := b3.7\n246 := b3.6\n247 := b3.5\n248 := b3.3\n249 := b3.2\n250 := b3.1\n"
               "251 := b3.0\n252-259 := b4.7..b4.0\n260-267 := b5.7..b5.0\n268 := b6.7\n"
               "269 := b6.6\n270 := b6.5\n271 := b6.3\n272 := b6.2\n273 := b6.1\n274 := b6.0\n"
               "275-281 := b7.7, b7.6, b7.5, b7.4, b7.3, b7.2, b7.1\n293 := (b3>>7)&0x3F"},
      {0x013E, "186-190 := b3.7, b3.6, b3.5, b3.4, b3.3\n191 := b4.0"},
  };
}

// Groups the unit types that must decode one set of identifiers alike, so that a shared list is
// stated once and run for each type.
struct IdentifierCase {
  const char* name;
  std::vector<std::int32_t> types;
  // A function pointer, not a finished vector, so the list is built when the test runs and the
  // case itself stays small.
  std::vector<IdentifierList> (*lists)();
};
// Prints the case name in failure messages, as for BodyAnswer.
void PrintTo(const IdentifierCase& c, std::ostream* os) { *os << c.name; }

// Carries the IdentifierCase parameter and needs no setup of its own.
class RenaultBodyIdentifiers : public ::testing::TestWithParam<IdentifierCase> {};

// One test covers every pairing of type and identifier in the case, so a failure has to say which
// pairing it was; the trace below does that.
TEST_P(RenaultBodyIdentifiers, EveryIdentifierWritesItsListedRows) {
  const IdentifierCase& c = GetParam();
  for (std::int32_t type : c.types) {
    for (const IdentifierList& e : c.lists()) {
      // The type is written before std::hex and so appears in decimal, the identifier after it in
      // hexadecimal.
      SCOPED_TRACE(::testing::Message() << "type " << type << ", identifier 0x" << std::hex
                                        << e.identifier);
      // Splits the identifier into the two head bytes: 0x012C gives 01 and 2C. This three-byte
      // head leads ExpectListed into its second branch.
      ExpectListed(type,
                   {0x62, static_cast<std::uint8_t>(e.identifier >> 8),
                    static_cast<std::uint8_t>(e.identifier & 0xFF)},
                   RowListOracle(e.rows), e.rows);
    }
  }
}

// Types that share a decoder share an entry: 1680 goes with 1683, and 1682 with 191 and 192.
// Adding a type to one of these lists claims that it decodes every identifier in the same way.
INSTANTIATE_TEST_SUITE_P(
    Lists, RenaultBodyIdentifiers,
    ::testing::Values(IdentifierCase{"Emm", {1642}, EmmIdentifiers},
                      IdentifierCase{"ClusterV1", {1680, 1683}, ClusterV1Identifiers},
                      IdentifierCase{"ClusterV2", {1681}, ClusterV2Identifiers},
                      IdentifierCase{"LadaClusterV2", {1682, 191, 192}, LadaClusterIdentifiers},
                      IdentifierCase{"ClusterV4", {1684}, ClusterV4Identifiers}),
    [](const ::testing::TestParamInfo<IdentifierCase>& info) {
      return std::string(info.param.name);
    });

// The one answer here that pairs type 1681 with a two-byte head; neither Answers61 nor the
// identifier cases include it, so it has its own test.
TEST(RenaultClusterCanV2, Answer6101WritesItsListedRows) {
  ExpectListed(1681, {0x61, 0x01}, RowListOracle(ClusterV2Answer6101), ClusterV2Answer6101);
}

// ---------------------------------------------------------------------------------------------
// Which rows each type writes, each from one answer only, and which it flags received.
// ---------------------------------------------------------------------------------------------

std::vector<std::vector<std::uint8_t>> HeadsOf(const std::vector<IdentifierList>& lists) {
  // Each head is 0x62 and the identifier, high byte first, in the same form that the row tests
  // send.
  std::vector<std::vector<std::uint8_t>> heads;
  for (const IdentifierList& e : lists) {
    heads.push_back({0x62, static_cast<std::uint8_t>(e.identifier >> 8),
                     static_cast<std::uint8_t>(e.identifier & 0xFF)});
  }
  return heads;
}
// Selects by type and keeps the table order. A type without entries in Answers61 gives an empty
// vector, and 1644 is one of these: its caller has to ask for the heads of 1643.
std::vector<std::vector<std::uint8_t>> HeadsOf61(std::int32_t type) {
  std::vector<std::vector<std::uint8_t>> heads;
  for (const BodyAnswer& a : Answers61()) {
    if (a.type == type) heads.push_back(a.head);
  }
  return heads;
}

// What a whole unit type should produce: the heads to send, the union of rows they must write, and
// whether the decoder marks the written rows as received. The flag holds for the type as a whole,
// so a decoder that marks just some of its rows fails either way.
struct TypeCoverage {
  const char* name;
  std::int32_t type;
  std::vector<std::vector<std::uint8_t>> heads;
  std::set<std::size_t> rows;
  bool flagsReceived;
};
void PrintTo(const TypeCoverage& c, std::ostream* os) { *os << c.name; }

// The range includes both ends. `left` names the rows that no answer writes; erasing a number
// outside the range has no effect.
std::set<std::size_t> RowsBut(std::size_t first, std::size_t last,
                              std::initializer_list<std::size_t> left) {
  std::set<std::size_t> rows = DecoderHarness::Rows(first, last);
  for (std::size_t row : left) rows.erase(row);
  return rows;
}

std::vector<TypeCoverage> Coverage() {
  // Type 1681 answers on both services, so the head 61 01 is added to the 0x62 heads. Without it
  // rows 0-62 would be missing from the result.
  std::vector<std::vector<std::uint8_t>> v2 = HeadsOf(ClusterV2Identifiers());
  v2.push_back({0x61, 0x01});
  // Type 1644 borrows the heads of 1643 because v.3 uses the same seven identifiers, though its
  // rows reach 320 and not 294. The excluded rows match the gaps in the lists, so filling a gap
  // means changing both places.
  return {
      {"LoganBody1640", 1640, HeadsOf61(1640), DecoderHarness::Rows(0, 180), false},
      {"BodyCan1641", 1641, HeadsOf61(1641), DecoderHarness::Rows(0, 400), false},
      {"Emm1642", 1642, HeadsOf(EmmIdentifiers()), DecoderHarness::Rows(0, 48), true},
      {"BodyCanV2_1643", 1643, HeadsOf61(1643), DecoderHarness::Rows(0, 294), true},
      {"BodyCanV3_1644", 1644, HeadsOf61(1643), DecoderHarness::Rows(0, 320), true},
      {"ClusterV1_1680", 1680, HeadsOf(ClusterV1Identifiers()), RowsBut(0, 162, {51, 145, 146}),
       false},
      {"ClusterV1_1683", 1683, HeadsOf(ClusterV1Identifiers()), RowsBut(0, 162, {51, 145, 146}),
       false},
      {"ClusterV2_1681", 1681, v2, RowsBut(0, 81, {13, 14}), false},
      {"LadaCluster1682", 1682, HeadsOf(LadaClusterIdentifiers()), DecoderHarness::Rows(0, 44),
       true},
      {"LadaPanel191", 191, HeadsOf(LadaClusterIdentifiers()), DecoderHarness::Rows(0, 44), true},
      {"LadaPanel192", 192, HeadsOf(LadaClusterIdentifiers()), DecoderHarness::Rows(0, 44), true},
      {"ClusterV4_1684", 1684, HeadsOf(ClusterV4Identifiers()),
       RowsBut(0, 309, {55, 117, 118, 289, 300, 305}), true},
  };
}

class RenaultBodyCoverage : public ::testing::TestWithParam<TypeCoverage> {};

// The row tests look at one answer at a time and cannot see two answers writing the same row. This
// one decodes every answer of a type and counts the writers of each row.
TEST_P(RenaultBodyCoverage, EveryRowFromExactlyOneAnswer) {
  const TypeCoverage& c = GetParam();
  std::map<std::size_t, int> writers;
  std::set<std::size_t> received;
  for (const std::vector<std::uint8_t>& head : c.heads) {
    PayloadBuilder answer({});
    // The length of 120 bytes exceeds the longest listed answer, 99 bytes, so no row is skipped
    // for want of data. The filler varies from byte to byte and wraps at 256: position 3 gets 122,
    // and position 7 gets 270 - 256 = 14.
    for (std::size_t k = 0; k < 120; ++k) answer.Set(k, static_cast<std::uint8_t>(k * 37 + 11));
    // The head goes in after the filler, which has already written positions 0 to 2; in the
    // reverse order the filler would wipe out the identifier.
    for (std::size_t k = 0; k < head.size(); ++k) answer.Set(k, head[k]);
    // A new harness for each answer, so the rows found were written by this answer and not left by
    // an earlier one.
    DecoderHarness harness;
    harness.Decode(c.type, answer.Build());
    const std::set<std::size_t> rows = harness.WrittenRows();
    EXPECT_FALSE(rows.empty()) << static_cast<int>(head[1]) << " " << static_cast<int>(head[2]);
    // A row seen for the first time starts at zero in the map, so the count is the number of
    // answers that write it.
    for (std::size_t row : rows) ++writers[row];
    const std::set<std::size_t> flagged = harness.ReceivedRows();
    // Where the type flags its rows, the flagged set must equal the written set exactly; where it
    // does not, the set must be empty. A single row written without its flag is enough to fail.
    EXPECT_EQ(flagged, c.flagsReceived ? rows : std::set<std::size_t>{});
    received.insert(flagged.begin(), flagged.end());
  }
  // Two separate checks: the count finds a row with several writers, and the comparison of sets
  // finds a row that is missing or not expected.
  std::set<std::size_t> written;
  for (const auto& [row, count] : writers) {
    written.insert(row);
    EXPECT_EQ(count, 1) << "row " << row;
  }
  EXPECT_EQ(written, c.rows);
}

INSTANTIATE_TEST_SUITE_P(Types, RenaultBodyCoverage, ::testing::ValuesIn(Coverage()),
                         [](const ::testing::TestParamInfo<TypeCoverage>& info) {
                           return std::string(info.param.name);
                         });

// The lists are long and written by hand, so a lost or doubled entry is easy to overlook. These
// counts must be changed on purpose whenever an answer is added or removed.
TEST(RenaultBodyTables, IdentifierCountsAsTheUnitsKnowThem) {
  EXPECT_EQ(EmmIdentifiers().size(), 49u);
  EXPECT_EQ(ClusterV2Identifiers().size(), 19u);
  EXPECT_EQ(LadaClusterIdentifiers().size(), 8u);
  EXPECT_EQ(ClusterV4Identifiers().size(), 135u);
  EXPECT_EQ(HeadsOf61(1640).size(), 8u);
  EXPECT_EQ(HeadsOf61(1641).size(), 51u);
  EXPECT_EQ(HeadsOf61(1643).size(), 7u);
}

// ---------------------------------------------------------------------------------------------
// Values at the edges, as the unit's own examples give them.
// ---------------------------------------------------------------------------------------------

// An answer of `length` bytes: its head, then further bytes at their positions.
PayloadBuilder AnswerOf(std::initializer_list<std::uint8_t> head,
                        std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes,
                        std::size_t length) {
  PayloadBuilder payload({});
  std::size_t k = 0;
  // The head fills positions from 0 upwards, and the further bytes follow, so a position inside
  // the head would replace the head byte.
  for (std::uint8_t b : head) payload.Set(k++, b);
  for (const auto& [position, value] : bytes) payload.Set(position, value);
  // The length is set last, after the bytes are in place, so that each case states its own answer
  // length. Positions not named read as zero, which the expected values rely on: b5 is unset in
  // LadaCluster620001Full and row 2 comes out as 0 - 41.
  payload.Length(length);
  return payload;
}

// Fixed payloads with results worked out as numbers, independent of the list parser. A formula
// misread in the same way by list and decoder would pass the row tests and fail here. Only the
// rows named in a case are compared.
std::vector<RowsCase> ValueCases() {
  // Some cases show where two versions part: b39 = 0xFF gives 15 in row 281 of type 1643, through
  // shift and mask, but 255 in row 292 of type 1644. Others test the limits of a field: FF C0
  // shifted right by 6 is 1023, the largest ten-bit value, and 80 40 is 513, which shows that the
  // field takes the top bits of the pair. The bytes 80 00 00 00 give the lowest signed 32-bit
  // number.
  return {
      {"Logan61DE", 1640, AnswerOf({0x61, 0xDE, 0x00, 0x01, 0x02}, {{14, 0xFF}, {7, 38}}, 15),
       {{178, 20.0f}, {179, 0.5f}, {180, 258.0f}}},
      {"Logan61D1", 1640, AnswerOf({0x61, 0xD1}, {{46, 100}, {52, 10}, {43, 7}, {55, 40}}, 58),
       {{2, 9.8f}, {4, 9.0f}, {19, 3.5f}, {7, 240.0f}}},
      {"Logan61D0Bit", 1640, AnswerOf({0x61, 0xD0, 0x80, 0x00, 0x00, 0x00}, {}, 6),
       {{34, 1.0f}, {33, 0.0f}, {35, 0.0f}, {57, 0.0f}}},
      {"BodyCan6124", 1641, AnswerOf({0x61, 0x24, 0xFF, 0xFF}, {{6, 0xFF}}, 38),
       {{6, 2550.0f}, {4, 655.35f}}},
      {"Emm62800000", 1642, AnswerOf({0x62, 0x80, 0x00, 0x01, 0x02, 0x03}, {}, 6), {{0, 66051.0f}}},
      {"Emm62806100", 1642, AnswerOf({0x62, 0x80, 0x61, 0x00, 0x27, 0x10}, {}, 6), {{28, 100.0f}}},
      {"Emm62805700", 1642, AnswerOf({0x62, 0x80, 0x57, 0x00, 0x64}, {}, 5), {{4, 39.063f}}},
      {"Emm628064FF", 1642, AnswerOf({0x62, 0x80, 0x64, 0xFF}, {}, 4), {{10, 127.5f}}},
      {"Emm62803500", 1642, AnswerOf({0x62, 0x80, 0x35, 0x00}, {}, 4), {{19, -40.0f}}},
      {"Emm62806500", 1642, AnswerOf({0x62, 0x80, 0x65, 0x00, 0x08}, {}, 5), {{32, 1.0f}}},
      {"BodyCanV2_6127", 1643, AnswerOf({0x61, 0x27, 0x30, 0x39}, {{13, 0x01}, {14, 0x00}}, 15),
       {{0, 12.345f}, {6, 25.6f}}},
      {"BodyCanV3_6127", 1644, AnswerOf({0x61, 0x27, 0x30, 0x39}, {{13, 0x01}, {14, 0x00}}, 15),
       {{0, 12.345f}, {6, 25.6f}}},
      {"BodyCanV2_61C0", 1643, AnswerOf({0x61, 0xC0, 0x02, 0x06, 250}, {}, 6),
       {{8, 4.5f}, {11, 3.0f}, {12, 1.0f}}},
      {"BodyCanV2_61C1", 1643, AnswerOf({0x61, 0xC1, 0, 16, 7}, {}, 11),
       {{13, 1.0f}, {16, 700.0f}, {32, -40.0f}}},
      {"BodyCanV2_6110", 1643, AnswerOf({0x61, 0x10}, {{22, 128}, {18, 0}}, 33),
       {{144, 50.0f}, {179, -80.0f}}},
      {"BodyCanV3_6110", 1644, AnswerOf({0x61, 0x10}, {{22, 128}, {18, 0}}, 33),
       {{157, 50.0f}, {192, -80.0f}}},
      {"BodyCanV2_6110Byte13", 1643, AnswerOf({0x61, 0x10}, {{13, 0xE0}}, 33),
       {{211, 1.0f}, {212, 1.0f}, {213, 1.0f}}},
      {"BodyCanV2_6111", 1643, AnswerOf({0x61, 0x11}, {{39, 0xFF}}, 41), {{281, 15.0f}}},
      {"BodyCanV3_6111", 1644, AnswerOf({0x61, 0x11}, {{39, 0xFF}}, 99), {{292, 255.0f}}},
      {"BodyCanV3_6101", 1644, AnswerOf({0x61, 0x01}, {{44, 7}}, 45), {{123, 7.0f}}},
      {"ClusterV1_620207", 1680, AnswerOf({0x62, 0x02, 0x07, 0xFF, 0xFF, 0xFF, 0x00}, {}, 7),
       {{34, 16777215.0f}, {154, -1.0f}}},
      {"ClusterV3_620207", 1683, AnswerOf({0x62, 0x02, 0x07, 0xFF, 0xFF, 0xFF, 0x00}, {}, 7),
       {{34, 16777215.0f}, {154, -1.0f}}},
      {"ClusterV1_62012C", 1680, AnswerOf({0x62, 0x01, 0x2C, 0xFF}, {}, 4), {{43, 25500.0f}}},
      {"ClusterV1_620119", 1680, AnswerOf({0x62, 0x01, 0x19, 0x0A}, {}, 4), {{40, 10.0f}}},
      {"LadaCluster620001", 1682, AnswerOf({0x62, 0x00, 0x01}, {{21, 0x80}, {22, 0x00}}, 26),
       {{9, 64.0f}, {10, 196608.0f}}},
      {"LadaCluster620001Full", 1682, AnswerOf({0x62, 0x00, 0x01}, {{21, 0xFF}, {22, 0xFF}}, 26),
       {{9, 127.5f}, {10, 393210.0f}, {2, -41.0f}}},
      {"LadaCluster620200", 1682, AnswerOf({0x62, 0x02, 0x00, 0x80, 0x00, 0x00, 0x00}, {}, 7),
       {{40, -2147483648.0f}}},
      {"ClusterV4_62200C", 1684, AnswerOf({0x62, 0x20, 0x0C, 0, 0, 0, 0, 0}, {}, 8),
       {{113, -400.0f}, {114, 0.0f}}},
      {"ClusterV4_622101", 1684, AnswerOf({0x62, 0x21, 0x01, 0xFF, 0xFF, 0xFF}, {}, 6),
       {{49, 0.15f}}},
      {"ClusterV4_622102", 1684, AnswerOf({0x62, 0x21, 0x02, 0xFF, 0x00, 0x00}, {}, 6),
       {{50, 0.15f}}},
      {"ClusterV4_62013C", 1684, AnswerOf({0x62, 0x01, 0x3C, 0xFF}, {}, 4), {{197, 25500.0f}}},
      {"ClusterV4_622701", 1684, AnswerOf({0x62, 0x27, 0x01, 0x80, 0, 0, 0, 0, 0, 0, 0, 0}, {}, 12),
       {{218, 1.0f}, {219, 0.0f}, {220, 0.0f}, {221, 0.0f}, {222, 0.0f}}},
      {"ClusterV4_62F012", 1684, AnswerOf({0x62, 0xF0, 0x12, 0xFF, 0xC0}, {}, 5), {{291, 1023.0f}}},
      {"ClusterV4_62F196", 1684, AnswerOf({0x62, 0xF1, 0x96, 0x80, 0x40}, {}, 5), {{286, 513.0f}}},
  };
}

// Binds the value test to RowsCase, the case type of the shared test support.
class RenaultBodyValues : public ::testing::TestWithParam<RowsCase> {};

// Every case starts with an untouched harness and a single answer, so the rows do not depend on
// the order of the cases.
TEST_P(RenaultBodyValues, RowHoldsTheUnitsValue) {
  const RowsCase& c = GetParam();
  DecoderHarness harness;
  harness.Decode(c.type, c.answer.Build());
  for (const auto& [row, expected] : c.rows) {
    // Factors such as 0.001 have no exact binary form, and the order of the operations can change
    // the last bit, so a difference of one float step is allowed. EXPECT_PRED2 prints both values
    // on failure, which a plain boolean check would not.
    EXPECT_PRED2(WithinOneUlp, harness.Row(row), expected) << "row " << row;
  }
}

INSTANTIATE_TEST_SUITE_P(Values, RenaultBodyValues, ::testing::ValuesIn(ValueCases()),
                         [](const ::testing::TestParamInfo<RowsCase>& info) {
                           return std::string(info.param.name);
                         });

// Sends the same 45-byte answer to both versions. Byte 44 is the last one and reaches row 123 in
// v.3 only; in v.2 that row belongs to answer 0x13.
TEST(RenaultBodyCanV3, Answer6101FlagsRow123AndV2LeavesIt) {
  PayloadBuilder answer({0x61, 0x01});
  answer.Set(44, 7);
  DecoderHarness v3;
  v3.Decode(1644, answer.Build());
  EXPECT_EQ(v3.Row(123), 7.0f);
  EXPECT_TRUE(v3.Received(123));
  DecoderHarness v2;
  v2.Decode(1643, answer.Build());
  // Untouched is the harness's mark for a row that was not written, so this tells "left alone"
  // apart from "written as zero".
  EXPECT_EQ(v2.Row(123), DecoderHarness::Untouched);
  EXPECT_FALSE(v2.Received(123));
}

// Compares two answers that differ in byte 13 alone. In v.2 the value 0xE0 would set rows 211-213;
// in v.3 it must make no difference to any row.
TEST(RenaultBodyCanV3, Answer6110StoresNothingFromByte13) {
  PayloadBuilder answer({0x61, 0x10});
  // Setting byte 40 to zero makes the answer long enough for b32, the highest byte this answer
  // uses, so the rows are equal because byte 13 is ignored and not because they were skipped.
  answer.Set(13, 0xE0).Set(40, 0);
  DecoderHarness v3;
  v3.Decode(1644, answer.Build());
  PayloadBuilder other({0x61, 0x10});
  other.Set(13, 0x00).Set(40, 0);
  DecoderHarness v3b;
  v3b.Decode(1644, other.Build());
  // Runs over the whole v.3 table, so a value from byte 13 that landed in a row of another answer
  // would show up as well.
  for (std::size_t row = 0; row <= 320; ++row) EXPECT_EQ(v3.Row(row), v3b.Row(row)) << row;
}

// Bit 7 of b3 feeds three places: row 136 directly, and rows 296 and 297 as 0x80 shifted right by
// 7, which is 1. The seven bytes end at b6, the last byte that this identifier uses.
TEST(RenaultClusterCanV4, Identifier010CWritesThreeBlocksAllFlagged) {
  DecoderHarness harness;
  harness.Decode(1684, PayloadBuilder({0x62, 0x01, 0x0C, 0x80, 0x00, 0x00, 0x00}).Build());
  for (std::size_t row : {136u, 296u, 297u}) {
    EXPECT_EQ(harness.Row(row), 1.0f) << row;
    EXPECT_TRUE(harness.Received(row)) << row;
  }
  // The remaining bits are zero but their rows must still be written and flagged: a zero that was
  // received differs from a row that was not.
  for (std::size_t row = 137; row <= 164; ++row) {
    EXPECT_EQ(harness.Row(row), 0.0f) << row;
    EXPECT_TRUE(harness.Received(row)) << row;
  }
}

// ---------------------------------------------------------------------------------------------
// Configuration values and command confirmations.
// ---------------------------------------------------------------------------------------------

TEST(RenaultBodyCan, Answer615BStoresTheTurnSignalOption) {
  DecoderHarness harness;
  // Entry 1 belongs to another option. The 7 is a marker that must survive, proving that this
  // answer stores entry 0 alone.
  harness.display.configValues[1] = 7;
  harness.commandState = 26;
  harness.Decode(1641, PayloadBuilder({0x61, 0x5B, 0x10}).Build());
  // Rows 168-172 take bits 7 down to 3, so 0x10, which is bit 4, sets the fourth of them, row 171.
  // The same bit becomes configuration entry 0.
  const std::vector<float> expected = {0, 0, 0, 1, 0};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(harness.Row(168 + i), expected[i]);
  EXPECT_EQ(harness.display.configValues[0], 1.0);
  EXPECT_EQ(harness.display.configValues[1], 7.0);
  EXPECT_EQ(harness.configValuesReady, 1);
  EXPECT_EQ(harness.commandState, 0);

  // The ready mark is set back by hand so that the second answer has to raise it again; otherwise
  // the check below would pass on the first answer's mark.
  harness.configValuesReady = 0;
  harness.commandState = 11;  // a polled parameter request drew it: the code ends all the same
  harness.Decode(1641, PayloadBuilder({0x61, 0x5B, 0xEF}).Build());
  // 0xEF has every bit set except bit 4, so the rows are the exact reverse of the first answer,
  // and entry 0 must return to 0. An option that is off still has to be stored.
  const std::vector<float> inverse = {1, 1, 1, 0, 1};
  for (std::size_t i = 0; i < inverse.size(); ++i) EXPECT_EQ(harness.Row(168 + i), inverse[i]);
  EXPECT_EQ(harness.display.configValues[0], 0.0);
  EXPECT_EQ(harness.configValuesReady, 1);
  EXPECT_EQ(harness.commandState, 0);
}

// The counterpart to answer 5B with the entries swapped: b2.7 goes to row 272 and entry 1, while
// the 5 in entry 0 must stay. The length of 19 carries the last listed byte, b18.
TEST(RenaultBodyCan, Answer615EStoresTheRearWiperOption) {
  DecoderHarness harness;
  harness.display.configValues[0] = 5;
  harness.commandState = 26;
  harness.Decode(1641, PayloadBuilder({0x61, 0x5E, 0x80}).Length(19).Build());
  EXPECT_EQ(harness.Row(272), 1.0f);
  EXPECT_EQ(harness.display.configValues[1], 1.0);
  EXPECT_EQ(harness.display.configValues[0], 5.0);
  EXPECT_EQ(harness.configValuesReady, 1);
  EXPECT_EQ(harness.commandState, 0);
}

// Three answers go to one harness and none may end the command: an option answer cut off before
// its byte, an answer that has b2 but holds no option, and an identifier without a list for this
// type. A shared harness works because any one of them taking effect would show in the final
// checks.
TEST(RenaultBodyCan, OnlyOptionAnswersCarryingTheirByteTouchTheOptions) {
  DecoderHarness harness;
  harness.commandState = 26;
  harness.Decode(1641, PayloadBuilder({0x61, 0x5B}).Build());  // b2 not carried
  harness.Decode(1641, PayloadBuilder({0x61, 0x5C, 0xFF}).Length(8).Build());
  harness.Decode(1641, PayloadBuilder({0x61, 0x01, 0xFF}).Build());
  EXPECT_EQ(harness.configValuesReady, 0);
  EXPECT_EQ(harness.display.configValues[0], 0.0);
  EXPECT_EQ(harness.commandState, 26);
}

// A confirmed write ends the write command; the configuration values stay.
TEST(RenaultBodyCan, Answer7BConfirmsAConfigurationWrite) {
  // Both identifiers must be accepted. The confirmation writes no row and does not raise the ready
  // mark, because it carries no values to show; the 1 in entry 0 has to remain.
  for (std::uint8_t id : {0x2F, 0x58}) {
    DecoderHarness harness;
    harness.commandState = 27;
    harness.display.configValues[0] = 1;
    harness.Decode(1641, PayloadBuilder({0x7B, id}).Build());
    EXPECT_EQ(harness.commandState, 0);
    EXPECT_TRUE(harness.WrittenRows().empty());
    EXPECT_EQ(harness.display.configValues[0], 1.0);
    EXPECT_EQ(harness.configValuesReady, 0);
  }
  // A confirmation for another identifier, one without its identifier, and a negative response
  // (0x7F followed by the refused service 0x3B) must all leave the write pending. Ending it on any
  // of these would report a write that did not happen.
  DecoderHarness other;
  other.commandState = 27;
  other.Decode(1641, PayloadBuilder({0x7B, 0x11}).Build());
  other.Decode(1641, PayloadBuilder({0x7B}).Build());
  other.Decode(1641, PayloadBuilder({0x7F, 0x3B, 0x2F}).Build());
  EXPECT_EQ(other.commandState, 27);
}

// While the configuration panel writes an option, the write goes out after every answer until
// the unit confirms it.
TEST(RenaultBodyCan, ConfirmedWriteIsNotSentAgain) {
  // Follows one write through the request chooser and the decoder: it is sent while the command is
  // pending, the answer 7B 2F ends the command, and the next choice must be a different request.
  SelectedEcu ecu;
  ecu.ecuType = 1641;
  PollPlan plan;
  plan.configuration = true;
  ConfigurationChoice choice;
  // The option is identified by its displayed text, quotation marks included, so a change to the
  // wording must be made here as well.
  choice.option = "Функция \"вежливый поворотник\"";
  choice.switchedOn = true;
  Session session;
  session.CommandState = Command::ConfigurationWrite;
  // The request is built from the same type, command and choice that the session holds. For this
  // option switched on it must come out as 3B 2F 80, the string expected below.
  session.Pressed =
      ConfigurationCommand(ecu.ecuType.Row(), Command::ConfigurationWrite, choice, '.');
  const auto answer = [](std::initializer_list<std::uint8_t> bytes) {
    const std::vector<std::uint8_t> payload(bytes);
    return ReceivedAnswer(payload);
  };
  // As the K-line link spells it.
  EXPECT_EQ(
      testing::SpellFor(0, ChooseNextRequest(plan, session, ecu, answer({0x61, 0x01})))
          .currentRequest,
      "3B2F80");

  const ReceivedAnswer written = answer({0x7B, 0x2F});
  // The answer is dispatched by hand and not through harness.Decode, because the test needs the
  // DecoderResult to carry the command change back into the session.
  DecoderHarness harness;
  DecoderContext context(harness.params, harness.dtcTexts, harness.display);
  context.BeginAnswer(session.CommandState);
  const DecoderResult result =
      DispatchEcuAnswer(1641, context, Answer(written.Payload(), written.length));
  // The decoder does not change the session itself; it returns a new command state only when the
  // answer calls for one. Leaving out this step would keep the write pending, and it would be
  // chosen again.
  if (result.command) session.CommandState = *result.command;  // as the engine does
  EXPECT_EQ(session.CommandState, Command::None);
  // The test leaves session.Pressed filled, so the request has to change because the command state
  // is None. Only "not the write" is asserted; which polling request follows does not matter here.
  EXPECT_NE(testing::SpellFor(0, ChooseNextRequest(plan, session, ecu, written)).currentRequest,
            "3B2F80");
}

// Links an identifier to the two places its value goes: `row` in the parameter table and `entry`
// in the configuration values. The mask applies to b3 before both.
struct OptionCase {
  std::uint16_t identifier;
  std::size_t row;
  std::size_t entry;
  std::uint8_t mask;
};

TEST(RenaultClusterCanV1, ConfigurationIdentifiersGiveThePanelItsValues) {
  // Entries 0-10 follow the order in which the panel holds the options, not the order of
  // identifiers or rows: 0x0118 is row 39 but entry 8. The masks repeat those of
  // ClusterV1Identifiers.
  const std::vector<OptionCase> options = {
      {0x0104, 3, 0, 0x01},  {0x0105, 4, 1, 0x03}, {0x0106, 5, 2, 0x03}, {0x0109, 8, 3, 0x01},
      {0x010F, 13, 4, 0x01}, {0x0117, 20, 5, 0x03}, {0x0121, 23, 6, 0x01}, {0x0122, 24, 7, 0x03},
      {0x0118, 39, 8, 0x01}, {0x0119, 40, 9, 0x1F}, {0x011B, 41, 10, 0x01},
  };
  for (std::int32_t type : {1680, 1683}) {
    for (const OptionCase& o : options) {
      // The three bytes test full, mixed and empty fields. 0x0A is binary 1010, so a mask of 0x01
      // gives 0, 0x03 gives 2 and 0x1F gives 10; 0xFF shows that bits outside the mask are
      // dropped.
      for (std::uint8_t b3 : {0xFF, 0x0A, 0x00}) {
        // A fresh harness for each byte keeps the other entries at zero, which the loop over
        // entries below depends on.
        DecoderHarness harness;
        harness.commandState = 26;
        harness.Decode(type, PayloadBuilder({0x62, static_cast<std::uint8_t>(o.identifier >> 8),
                                             static_cast<std::uint8_t>(o.identifier), b3})
                                 .Build());
        EXPECT_EQ(harness.Row(o.row), static_cast<float>(b3 & o.mask)) << o.identifier;
        EXPECT_EQ(harness.display.configValues[o.entry], b3 & o.mask) << o.identifier;
        EXPECT_EQ(harness.configValuesReady, 1);
        EXPECT_EQ(harness.commandState, 0);
        // Checks the other ten entries, so a value stored under a wrong index is found even when
        // the right entry is filled too.
        for (std::size_t entry = 0; entry <= 10; ++entry) {
          if (entry != o.entry) {
            EXPECT_EQ(harness.display.configValues[entry], 0.0);
          }
        }
      }
    }
  }
}

// No configuration read is started first, yet the answer still fills row 40 and entry 9 and raises
// the ready mark. The value 0x0A fits inside the mask 0x1F and stays 10.
TEST(RenaultClusterCanV1, OilPressureOptionWhilePollingEndsTheCommand) {
  DecoderHarness harness;
  harness.Decode(1680, PayloadBuilder({0x62, 0x01, 0x19, 0x0A}).Build());
  EXPECT_EQ(harness.Row(40), 10.0f);
  EXPECT_EQ(harness.display.configValues[9], 10.0);
  EXPECT_EQ(harness.configValuesReady, 1);
  EXPECT_EQ(harness.commandState, 0);
  EXPECT_EQ(harness.display.configValues[1], 0.0);
}

// The answer stops after the identifier, so b3 is absent. The command must stay pending, since
// ending it would show the panel a value that never arrived.
TEST(RenaultClusterCanV1, OptionAnswerWithoutItsValueChangesNothing) {
  DecoderHarness harness;
  harness.commandState = 26;
  harness.Decode(1680, PayloadBuilder({0x62, 0x01, 0x19}).Build());
  EXPECT_TRUE(harness.WrittenRows().empty());
  EXPECT_EQ(harness.configValuesReady, 0);
  EXPECT_EQ(harness.commandState, 26);
}

TEST(RenaultClusterCanV1, WritesAndResetsAreConfirmedSilently) {
  for (std::int32_t type : {1680, 1683}) {
    // In this protocol family a positive answer is the request's service number plus 0x40, so 0x6E
    // confirms 0x2E and 0x51 confirms 0x11. The payload is that one byte, so the decoder must not
    // demand an identifier.
    for (std::uint8_t service : {0x6E, 0x51}) {
      DecoderHarness harness;
      harness.commandState = 2;  // even a pending read of the codes
      harness.Decode(type, PayloadBuilder({service}).Build());
      EXPECT_EQ(harness.commandState, 0);
      EXPECT_TRUE(harness.WrittenRows().empty());
      EXPECT_TRUE(harness.userMessages.empty());
      EXPECT_EQ(harness.configValuesReady, 0);
    }
  }
}

// Same outcome as for the V1 cluster, with the reset answer in its two-byte form. The Lada units
// below differ by showing a message.
TEST(RenaultClusterCanV2, ResetIsConfirmedSilently) {
  DecoderHarness harness;
  harness.commandState = 28;
  harness.Decode(1681, PayloadBuilder({0x51, 0x01}).Build());
  EXPECT_EQ(harness.commandState, 0);
  EXPECT_TRUE(harness.userMessages.empty());
  EXPECT_TRUE(harness.WrittenRows().empty());
}

TEST(LadaClusterCanV2, ResetIsConfirmedWithOneMessage) {
  for (std::int32_t type : {1682, 191, 192}) {
    DecoderHarness harness;
    harness.commandState = 28;
    harness.Decode(type, PayloadBuilder({0x51, 0x01}).Build());
    EXPECT_EQ(harness.commandState, 0);
    // The whole list is compared, so a second message or a changed wording fails. This reset
    // message sets types 1682, 191 and 192 apart from the Renault clusters.
    EXPECT_EQ(harness.userMessages,
              (std::vector<std::string>{"Команда сброс: выполнена"}));
    EXPECT_TRUE(harness.WrittenRows().empty());
  }
}

TEST(RenaultClusterCanV4, ConfirmationsAreNotItsAnswers) {
  DecoderHarness harness;
  harness.commandState = 27;
  // Type 1684 does not treat these as confirmations, so the command stays at 27. Both answers go
  // to one harness, and either of them ending the command would be seen.
  for (std::uint8_t service : {0x51, 0x6E}) {
    harness.Decode(1684, PayloadBuilder({service, 0x01}).Build());
  }
  EXPECT_EQ(harness.commandState, 27);
  EXPECT_TRUE(harness.userMessages.empty());
}

// ---------------------------------------------------------------------------------------------
// Trouble codes, and answers no decoder here knows.
// ---------------------------------------------------------------------------------------------

const std::vector<std::string> EmptyList = {" Ошибки не обнаружены"};

// Asked with "18 00 FF 00", these units list its answer 58 besides 59.
TEST(RenaultBodyCodes, Answer58ListedWhereTheUnitIsAskedForIt) {
  // Layout of answer 58: a count, then a two-byte code and a status for each entry. Code 12 34 is
  // matched with the text that begins with "1234", and the status 0x80 appears as the letter M.
  for (std::int32_t type : {1640, 1642, 1681, 1684}) {
    SCOPED_TRACE(type);
    DecoderHarness harness;
    harness.dtcTexts = {"1234 Текст"};
    harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x12, 0x34, 0x80}).Build());
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{"M : 1234 Текст"}));
    // A count of zero must replace the code from the first answer with the single "no errors"
    // line. The harness is reused so that a stale entry would be noticed.
    harness.Decode(type, PayloadBuilder({0x58, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes, EmptyList);
  }
}

TEST(RenaultBodyCodes, Answer59ListsWithTheEmptyLine) {
  // Here a record is four bytes after the three-byte head: the code, one more byte and the status.
  // The status 0x20 is shown as A.
  for (std::int32_t type : {1640, 1641, 1642, 1680, 1681, 1682, 1683, 1684, 191, 192}) {
    SCOPED_TRACE(type);
    DecoderHarness harness;
    harness.dtcTexts = {"1234 Текст"};
    harness.Decode(type, PayloadBuilder({0x59, 0x02, 0xFF, 0x12, 0x34, 0x00, 0x20}).Build());
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{"A : 1234 Текст"}));
    // A code of AA AA is not listed, so an answer with nothing else gives the empty line.
    harness.Decode(type, PayloadBuilder({0x59, 0x02, 0xFF, 0xAA, 0xAA, 0x00, 0x20}).Build());
    EXPECT_EQ(harness.display.shownCodes, EmptyList);
    // The list is filled again first, because the check after it would otherwise pass on the line
    // left by the answer before. The bare three-byte answer must then clear it.
    harness.Decode(type, PayloadBuilder({0x59, 0x02, 0xFF, 0x12, 0x34, 0x00, 0x20}).Build());
    harness.Decode(type, PayloadBuilder({0x59, 0x02, 0xFF}).Build());
    EXPECT_EQ(harness.display.shownCodes, EmptyList);
  }
}

TEST(RenaultBodyCodes, BodyV2AndV3ListAnswer57Only) {
  for (std::int32_t type : {1643, 1644}) {
    SCOPED_TRACE(type);
    DecoderHarness harness;
    harness.dtcTexts = {"1234 Текст"};
    harness.Decode(type, PayloadBuilder({0x57, 0x01, 0x12, 0x34, 0x80}).Build());
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{"M : 1234 Текст"}));
    harness.Decode(type, PayloadBuilder({0x57, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes, EmptyList);
    // After the empty line is in place, answers 58 and 59 carry a real code with a known text. The
    // list must not change, since types 1643 and 1644 take their codes from answer 57 alone.
    harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x12, 0x34, 0x80}).Build());
    harness.Decode(type, PayloadBuilder({0x59, 0x02, 0xFF, 0x12, 0x34, 0x00, 0x20}).Build());
    EXPECT_EQ(harness.display.shownCodes, EmptyList);
  }
}

TEST(RenaultBodyCodes, Answer58ChangesNothingWhereTheUnitIsNotAskedForIt) {
  for (std::int32_t type : {1641, 1680, 1682, 1683, 191, 192}) {
    SCOPED_TRACE(type);
    DecoderHarness harness;
    harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x12, 0x34, 0x80}).Build());
    // An empty vector, not the "no errors" line: the answer must be ignored completely, because
    // showing that line would claim that the unit had reported no codes.
    EXPECT_TRUE(harness.display.shownCodes.empty());
  }
}

TEST(RenaultBodyUnknown, OtherAnswersWriteNothing) {
  // Mixes a negative response, identifiers without a list, a code answer and a write confirmation.
  // For 0x62, 0x8100 and 0x8001 lie close to the listed Emm identifiers, so a decoder that
  // compares just one of the two bytes would be caught.
  const std::vector<std::vector<std::uint8_t>> answers = {
      {0x7F, 0x21, 0x12}, {0x61, 0x07}, {0x61, 0x01, 0x00}, {0x62, 0x81, 0x00, 0x01},
      {0x62, 0x80, 0x01, 0x01}, {0x62, 0x99, 0x99, 0x01}, {0x57, 0x00}, {0x6E, 0x01}};
  for (std::int32_t type : {1640, 1641, 1642, 1643, 1644, 1684}) {
    for (const std::vector<std::uint8_t>& bytes : answers) {
      if (type == 1640 && bytes[0] == 0x61 && bytes[1] == 0x01) continue;
      // Types 1643 and 1644 have a list for answer 61 01, so it is not unknown to them.
      if ((type == 1643 || type == 1644) && bytes[0] == 0x61 && bytes[1] == 0x01) continue;
      // Answer 57 carries the trouble codes of these two types, and 57 00 would show the empty
      // line.
      if ((type == 1643 || type == 1644) && bytes[0] == 0x57) continue;
      PayloadBuilder payload({});
      for (std::size_t k = 0; k < bytes.size(); ++k) payload.Set(k, bytes[k]);
      DecoderHarness harness;
      harness.commandState = 26;
      // Extending each answer to 60 bytes makes sure it is ignored because of its head and not
      // because it is too short to hold data.
      harness.Decode(type, payload.Length(60).Build());
      EXPECT_TRUE(harness.WrittenRows().empty()) << type << " " << static_cast<int>(bytes[0]);
      EXPECT_EQ(harness.commandState, 26) << type;
      EXPECT_TRUE(harness.display.shownCodes.empty()) << type;
    }
  }
  for (std::int32_t type : {1680, 1681, 1682, 191}) {
    DecoderHarness harness;
    harness.Decode(type, PayloadBuilder({0x62, 0x99, 0x99, 0x01}).Build());
    // 61 02 is next to 61 01, which type 1681 does decode, and 50 bytes would be enough for that
    // list, so only the identifier can keep the rows untouched.
    harness.Decode(type, PayloadBuilder({0x61, 0x02, 0x01}).Length(50).Build());
    harness.Decode(type, PayloadBuilder({0x7F, 0x22, 0x31}).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << type;
  }
  // Type 1682 has no 61 01 answer, unlike type 1681, so the same head that fills a Renault cluster
  // must write nothing here.
  DecoderHarness lada;
  lada.Decode(1682, PayloadBuilder({0x61, 0x01}).Length(50).Build());
  EXPECT_TRUE(lada.WrittenRows().empty());
}

// A decoder that exists but is not registered for a type would never be called, so each type
// number is looked up.
TEST(RenaultBody, EveryTypeReachesItsDecoder) {
  for (std::int32_t type :
       {1640, 1641, 1642, 1643, 1644, 1680, 1681, 1682, 1683, 1684, 191, 192}) {
    EXPECT_NE(FindEcuDecoder(type), nullptr) << type;
  }
  // Types listed together must return the very same decoder, not merely one that behaves alike, so
  // a change for one of them reaches the others.
  EXPECT_EQ(FindEcuDecoder(1680), FindEcuDecoder(1683));
  EXPECT_EQ(FindEcuDecoder(1682), FindEcuDecoder(191));
  EXPECT_EQ(FindEcuDecoder(1682), FindEcuDecoder(192));
}

}  // namespace
}  // namespace kovir::renault_body_test
