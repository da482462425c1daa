/*
 * Checks how the decoders for engine types 1600, 1601, 1603 and 1604 turn an answer's bytes into
 * numbered rows and fault code lines. The row lists state in text which bytes feed which row;
 * ListedAnswers ties each list to a type, an answer id and a length, and the parameterised suite
 * hands it to the shared check through RowListOracle. ValueCases adds results worked out by hand,
 * so that the edges of the formulas do not rest on how the oracle reads the lists. The remaining
 * tests cover unknown ids, cut-off answers and fault codes; where they decode several answers on
 * one harness, the order of the calls matters.
 */
#include "diagnostics/decoders/european/unit_renault.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "diagnostics/decoders/common/decoder_test_harness.h"
#include "diagnostics/decoders/european/row_list_oracle.h"

namespace kovir {
namespace {

using testing::DecoderHarness;
using testing::PayloadBuilder;
using testing::RowListOracle;

// The row lists of the engine answers, as the decoders are reviewed against them.

constexpr const char* Ems313xA9 = R"(
0 := (255 - b13)*3.7 + 103
1 := b5*3.7 + 103
2 := (b4*32/100 + 80)/100
3 := b8*0.625 - 40
4 := b7*0.625 - 40
5 := b2:b3
6 := b9*9.76/1000
7 := b10*9.76/1000
8 := b15*0.375
9-12 := b6, b12, b11, b14
13-17 := b22:b23, b24:b25, b28:b29, b30:b31, b26:b27
)";
// Byte indexes count from the 0x61 at b0, so the data starts at b2. A colon joins two bytes into
// one number before the arithmetic: b7:b8 = 1000 gives row 18 the value 1000*2/500 = 4. A row
// range takes its items from left to right, so row 21 is b11 and row 22 is b4.
constexpr const char* Ems313xAA = R"(
18 := (b7:b8)*2/500
19 := (b12:b13)/10
20 := b9*0.375 - 23.625
21-24 := b11, b4, b5, b6
25 := b10:b11
26 := b14
)";
// Both first-version types use these rows, so a change here alters what is expected of 1600 and
// 1601 alike.
constexpr const char* Ems313xAB = R"(
27 := b4:b5
28 := b6
29 := b7*196/5
30 := b8*196/5
31 := b9*16
32 := b10
33 := b11
)";
// Appended to Ems313xAB for type 1601 only, which is why the numbering goes on from 33. Row 38 has
// the factor 47/10 between neighbours with 39/10: b18 = 3 gives 14.1.
constexpr const char* Ems3134ABMore = R"(
34 := b16*4
35 := b17*4
36 := b19*39/10
37 := b20*39/10
38 := b18*47/10
39 := b21*39/10
)";
// Rows start again at 0 because 1603 numbers its own table, which then runs on from list to list
// up to row 427. A suffix such as b5.2 takes one bit, and b2..b5 stands for four bytes, so 9-18 is
// six single items plus that run.
constexpr const char* Ems3132V2A2 = R"(
0-7 := b5.2, b4.1, b18, b6.7, b5.3, b6.2, b2.1, b6.1
8 := b19*2 - 100
9-18 := b3.1, b3.7, b3.5, b4.5, b3.2, b6, b2..b5
19-28 := b8, b7, b2.7, b2.0, b6.5, b6.4, b6.0, b3.0, b2.3, b6.6
29 := b12*0.4
30-33 := b2.5, b2.6, b3.3, b5.7
34 := b11*3.7 + 103
35 := b6.3
36 := b9:b10
37-40 := b4.7, b4.6, b2.2, b4.0
41-42 := b16, b15 each *0.625 - 40
43 := b17*0.032 + 8
44-45 := b13, b14 each *9.76
)";
constexpr const char* Ems3132V2A3 = R"(
46-54 := b6, b2..b5, b8, b10, b7, b9
55 := b15*0.2
56 := b14*20
57 := b11:b12
58 := b13
)";
// Row 59 crosses zero at b17 = 63, since 63*0.375 = 23.625, and reaches 72 at 255.
constexpr const char* Ems3132V2A4 = R"(
59 := b17*0.375 - 23.625
60-69 := b5, b6, b2..b4, b3.7, b3.3, b3.4, b4.2, b4.3
70-79 := b3.6, b2.3, b2.6, b2.7, b4.5, b3.1, b2.1, b2.0, b2.2, b14
80-86 := b11, b10, b8, b9, b7, b2.5, b2.4
87 := b12:b13
88 := (b15:b16)*4/1000
)";
// The items do not follow byte order. Adding or dropping one inside a range moves each later item
// of that range to another row.
constexpr const char* Ems3132V2A5 = R"(
89-98 := b5, b6, b2..b4, b14, b11, b10, b8, b9
99 := b7
100 := b12:b13
)";
constexpr const char* Ems3132V2A6 = R"(
101-110 := b15, b5, b6, b2..b4, b14, b11, b10, b8
111-113 := b9, b7, b16
114 := b12:b13
115-116 := b17, b18 each *9.76
)";
constexpr const char* Ems3132V2A7 = R"(
117-126 := b5, b6, b2..b4, b14, b11, b10, b8, b9
127-128 := b7, b18
129 := b15*0.392
130 := b16:b17
131 := b12:b13
)";
// b9.7 is listed twice, so one bit feeds both row 139 and row 142.
constexpr const char* Ems3132V2A8 = R"(
132-141 := b4, b5, b2, b3, b6..b8, b9.7, b9.5, b9.4
142-143 := b9.7, b9.6
)";
// The s prefix marks a signed pair, high byte first: 80 00 gives -32768 and FF FF gives -1, while
// b22:b23 stays unsigned. Row 151 falls as its byte rises, from 1043.5 at 0 to 100 at 255.
constexpr const char* Ems3132V2A9 = R"(
144 := s16:17
145 := s18:19
146 := s20:21
147 := b22:b23
148 := b24:b25
149 := b14
150 := b6*0.4
151 := 1043.5 - b13*3.7
152 := b5*3.7 + 103
153 := b2:b3
154-155 := b8, b7 each *0.625 - 40
156 := b4*0.032 + 8
157-158 := b9, b10 each *9.76
159 := b12
160 := b15*0.375
161 := b11
)";
constexpr const char* Ems3132V2AA = R"(
162 := b9*0.375 - 23.625
163 := b10
164 := (b12:b13)/100
165-168 := b4, b6, b5, b11
169 := b2:b3
170 := (b7:b8)*0.004
171 := b14/255
)";
// sb is a signed byte whose negative half is the byte less 255, not less 256: 0x80 gives -127 and
// 0xFF gives 0. Row 179 therefore bottoms out at -127*0.392 = -49.784.
constexpr const char* Ems3132V2AB = R"(
172 := b9*16
173-175 := b6, b11, b10
176 := b8*0.392
177 := b4:b5
178 := b2:b3
179 := sb7*0.392
)";
constexpr const char* Ems3132V2AC = R"(
180-189 := b2..b5, b4.7, b2.7..b2.4, b3.7
190-199 := b4.4, b4.2, b3.2, b5.0, b5.6, b3.5, b3.6, b4.5, b5.7, b3.4
200-205 := b3.3, b3.0, b3.1, b2.3, b2.2, b4.0
)";
// Bit runs go either way: b8.6..b8.4 counts down over rows 242-244, and b8.0..b8.2 counts up over
// rows 245-247. The signed bytes are out of order too, with b14 in row 241 after b15 and b16.
constexpr const char* Ems3132V2AD = R"(
206 := b17
207 := b22:b23
208 := b10:b11
209-218 := b9.1, b9.5, b9.4, b9.0, b9.6, b9.2, b9.7, b5.6, b2.6, b5.4
219-228 := b2.4, b5.7, b2.7, b5.5, b2.5, b2.0, b2.1, b2..b4
229-238 := b5, b9, b8, b6, b7, b3.7..b3.4, b19
239 := sb15
240 := sb16
241 := sb14
242-251 := b8.6..b8.4, b8.0..b8.2, b8.7, b6.6..b6.4
252-261 := b6.0..b6.2, b6.7, b7.6..b7.4, b7.0..b7.2
262 := b7.7
263 := b13*16/1000
264-269 := b4.6, b4.4, b4.7, b4.5, b4.0, b4.1
270-271 := b20, b21 each *0.1664
272-273 := b2.3, b18
274 := b12*0.39
)";
constexpr const char* Ems3132V2AE = R"(
275-284 := b2, b6, b4, b5, b4.1, b4.5, b4.6, b2.7, b2.3, b2.5
285-294 := b2.4, b2.2, b2.1, b2.6, b2.0, b6.4, b6.6, b6.7, b6.5, b4.7
295-304 := b5.6..b5.4, b5.0, b5.1, b5.7, b4.2..b4.4, b3.2
305-314 := b3.1, b3.4, b7.7, b3.3, b3.5..b3.7, b3.0, b7.5, b7.6
315-317 := b3, b7, b4.0
)";
// The whole bytes from row 347 on step by three: b4, b7 up to b22, then b3 up to b21, then b2 up
// to b20. This takes the last, middle and first byte of seven three-byte groups. b12.2 feeds both
// row 383 and row 395.
constexpr const char* Ems3132V2AF = R"(
318-327 := b16.6, b16.5, b4.5, b4.2, b4.3, b10.7, b7.1, b7.6, b7.4, b7.7
328-337 := b7.5, b10.5, b10.6, b19.3, b19.4, b19.2, b19.5, b19.6, b4.1, b4.4
338-347 := b19.7, b19.1, b13.7..b13.2, b22.7, b4
348-357 := b7, b10, b13, b16, b19, b22, b3, b6, b9, b12
358-367 := b15, b18, b21, b2, b5, b8, b11, b14, b17, b20
368-377 := b18.2, b18.3, b18.1, b21.7, b6.6, b3.1, b3.5, b3.2, b3.3, b6.4
378-387 := b6.7, b6.5, b9.5, b12.7, b12.6, b12.2, b12.4, b3.4, b9.7, b9.6
388-397 := b15.5, b18.4, b18.7, b15.6, b18.5, b18.0, b12.3, b12.2, b18.6, b6.1
398-407 := b5.6, b17.4, b17.2, b17.3, b17.1, b5.5, b2.1, b5.4, b5.7, b2.5
408-417 := b2.2, b2.3, b8.5, b2.4, b11.7..b11.4, b17.5, b14.6
418-427 := b8.7, b8.6, b17.7, b14.5, b11.3, b11.2, b17.6, b5.1, b17.0, b20.7
)";
// Type 1604 has a table of its own, and its rows part from those of 1603 almost at once: row 1 is
// b18 here but b4.1 there. Formulas can match while their row numbers differ.
constexpr const char* Ems3134V2A2 = R"(
0-5 := b5.2, b18, b6.7, b5.3, b23.1, b22.1
6 := b19*2 - 100
7-16 := b3.7, b3.6, b4.5, b6, b22, b2, b3, b23, b4, b5
17-26 := b8, b7, b23.6, b2.7, b6.5, b6.4, b6.0, b3.0, b3.5, b3.4
27-35 := b3.2, b3.1, b2.3, b2.0, b2.5, b6.6, b2.1, b2.6, b2.4
36-37 := b20, b21 each *0.4
38 := b12*0.4686
39-40 := b3.3, b5.7
41 := b11*3.7 + 103
42 := b6.3
43 := b9:b10
44-48 := b4.7, b4.6, b22.0, b2.2, b4.0
49-50 := b16, b15 each *0.625 - 40
51 := b17*0.032 + 8
52-53 := b13, b14 each *9.76
54-63 := b23.0, b4.4..b4.2, b22.3, b22.2, b22.4, b22.5, b5.6, b5.5
64-66 := b5.4, b5.1, b5.0
)";
constexpr const char* Ems3134V2A3 = R"(
67-76 := b6, b17, b2, b3, b18, b4, b5, b8, b10, b7
77 := b9
78 := b15*0.2
79 := b14*20
80 := b11:b12
81 := b16*0.0196
82-83 := b13, b18.7
)";
constexpr const char* Ems3134V2A4 = R"(
84 := b17*0.375 - 23.625
85-94 := b5, b6, b2..b4, b3.3, b3.4, b4.2, b4.3, b3.6
95-104 := b3.0, b2.6, b2.7, b3.1, b2.1, b2.0, b14, b11, b10, b8
105-108 := b9, b7, b2.5, b2.4
109 := b12:b13
110 := (b15:b16)*4/1000
111 := b2.2
)";
constexpr const char* Ems3134V2A5 = R"(
112-121 := b15, b5, b6, b2..b4, b14, b11, b10, b8
122-131 := b9, b7, b15.6, b15.7, b15.2, b15.5..b15.3, b15.1, b15.0
132 := b12:b13
133 := b17:b18
134-135 := b17, b19 each /2.55
136 := (b20:b21)/1024
137 := b4.5
138 := (b22:b23)*100/65535
)";
constexpr const char* Ems3134V2A6 = R"(
139-140 := b24, b25 each *0.3906
141 := b22*0.0196
142 := b23*0.4686
143-152 := b21, b5, b6, b2..b4, b14, b11, b10, b8
153-154 := b9, b7
155-157 := b15, b19, b20 each *0.39
158 := b16
159 := b12:b13
160-161 := b17, b18 each *9.76
)";
constexpr const char* Ems3134V2A7 = R"(
162 := (b19:b20)*0.0018
163-172 := b5, b6, b2..b4, b14, b11, b22, b10, b21
173-175 := b8, b9, b7
176 := b15*0.392
177 := b16:b17
178 := b12:b13
179-181 := b4.7, b4.6, b4.4
)";
// The factor spreads a full 16-bit pair over about 100 before 50 is taken off, so rows 196-200 run
// from -50 to roughly 50.006. Row 201 covers nearly the same span from a single byte.
constexpr const char* Ems3134V2A8 = R"(
182-191 := b10, b4, b5, b11, b2, b3, b6..b9
192-195 := b9.5, b9.4, b9.7, b9.6
196-200 := b12:b13, b14:b15, b16:b17, b18:b19, b20:b21 each *0.001526 - 50
201 := b22*0.39215 - 50
)";
constexpr const char* Ems3134V2A9 = R"(
202 := s16:17
203 := s18:19
204 := s20:21
205 := b22:b23
206 := b24:b25
207-208 := b14, b13.7
209 := b6*0.4686
210 := b5*3.7 + 103
211 := b2:b3
212-213 := b8, b7 each *0.625 - 40
214 := b4*0.032 + 8
215-216 := b9, b10 each *9.76
217 := b12.7
218 := b15*0.375
219 := b11
)";
// Row 220 scales a signed pair, so FF FF gives -0.06 and 80 00 gives -1966.08. Row 225 multiplies
// before it divides and reaches about 4.66 million at FF FF.
constexpr const char* Ems3134V2AA = R"(
220 := s21:22*0.06
221-222 := b6, b5
223 := b9*0.375 - 23.625
224 := b20*0.3906
225 := (b18:b19)*256/3.6
226 := (b12:b13)/100
227-233 := b4, b24, b23, b24.7, b24.6, b23.7, b23.6
234 := b16*0.4
235 := b10*0.39
236 := b17*0.4
237-238 := b14, b15 each *0.39
239 := b11
240 := b2:b3
241 := (b7:b8)*0.004
)";
// The factors look alike but are not interchangeable: a byte of 255 gives 99.45 with 0.39, 102
// with 0.4 and 119.493 with 0.4686.
constexpr const char* Ems3134V2AB = R"(
242-246 := b25, b12, b10, b11, b9
247-252 := b14, b23, b13, b22, b15, b24 each *0.3906
253 := b16*0.4
254 := b19*0.39
255 := b17*0.4
256 := b20*0.39
257 := b18*0.4686
258 := b21*0.39
259 := b8*0.392
260 := b4:b5
261 := b2:b3
262-263 := b7.7, b6.7
)";
constexpr const char* Ems3134V2AC = R"(
264-273 := b2..b5, b2.7..b2.4, b3.7, b5.1
274-283 := b4.4, b4.2, b3.2, b5.0, b3.6, b4.5, b3.4, b3.3, b3.0, b3.1
284-292 := b2.3, b2.2, b4.0, b5.3, b5.2, b5.6..b5.4, b3.5
)";
// The bits of b3 appear twice: b3.7 feeds rows 316 and 368, and b3.3 feeds rows 352 and 372.
constexpr const char* Ems3134V2AD = R"(
293 := b17
294 := b24:b25
295 := b10:b11
296-305 := b22, b9.5, b9.0..b9.2, b9.7, b5.7, b2.7, b5.5, b2.5
306-315 := b2.0, b2.1, b2..b5, b9, b8, b6, b7
316-320 := b3.7..b3.4, b19
321 := sb15
322 := sb16
323 := sb14
324-333 := b8.5, b8.0..b8.2, b8.7, b6.5, b6.0..b6.2, b6.7
334-338 := b7.5, b7.0..b7.2, b7.7
339 := b13*16/1000
340 := b23*16/1000
341-346 := b4.7, b4.5, b4.0, b4.1, b2.3, b18
347 := b12*0.392
348-357 := b4.4, b4.6, b4.3, b4.2, b3.3..b3.0, b6.6, b6.4
358-367 := b6.3, b7.6, b7.4, b7.3, b8.6, b8.4, b8.3, b9.6, b9.4, b9.3
368-375 := b3.7..b3.0
)";
// Row 406 alone reads beyond b7, so it is what makes the listed length 13.
constexpr const char* Ems3134V2AE = R"(
376-385 := b2, b6, b4, b5, b4.1, b4.5, b4.6, b2.7, b2.3, b2.2
386-395 := b2.1, b2.6, b2.0, b7.7, b4.7, b5.5, b5.0, b5.1, b5.7, b3.2
396-405 := b3.1, b3.4, b3.5, b3.7, b3.0, b3.3, b3, b4.4, b6.4, b6.3
406 := b12
)";
constexpr const char* Ems3134V2AF = R"(
407-416 := b7.6, b7.4, b4.5, b4.2, b4.3, b7.7, b22.7, b7.5, b13.7, b13.6
417-426 := b13.5, b13.4, b10.5, b4.4, b10.7, b10.6, b16.6, b13.3, b13.2, b19.4
427-436 := b19.2, b19.5, b4, b7, b10, b13, b16, b19, b22, b3
437-446 := b6, b9, b12, b15, b18, b21, b2, b5, b8, b11
447-456 := b14, b17, b20, b6.6, b6.4, b3.5, b3.2, b3.3, b6.7, b21.7
457-466 := b6.5, b12.7, b12.6, b12.2, b12.4, b9.5, b3.4, b9.7, b9.6, b18.4
467-476 := b18.2, b15.6, b18.5, b18.0, b12.3, b12.2, b5.6, b17.4, b17.2, b20.7
477-486 := b5.5, b5.4, b5.7, b2.5, b2.2..b2.4, b11.7..b11.5
487-495 := b11.4, b8.5, b17.5, b14.6, b8.7, b8.6, b11.3, b11.2, b17.0
)";

// One parameter of the list suite: the decoder type and answer id to feed in, and the rows
// expected back.
struct ListedAnswer {
  const char* name;
  std::int32_t type;
  std::uint8_t id;
  std::size_t length;  // up to the last byte the list reads
  // An owning string rather than a pointer, because the AB entry of 1601 is joined from two lists
  // at run time.
  std::string rows;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of ListedAnswer. The
// id is cast to int because a uint8_t would print as a character, and the type is written before
// std::hex so that it stays decimal.
void PrintTo(const ListedAnswer& c, std::ostream* out) {
  *out << c.name << " (type " << c.type << ", 61 " << std::hex << int(c.id) << ")";
}

const std::vector<ListedAnswer>& ListedAnswers() {
  // The length is the highest byte index in the list plus one: A9 of 1600 ends at b31, hence 32.
  // AB of 1600 is given the same 22 bytes as 1601 although its list ends at b11. A list that gains
  // a higher byte needs its length raised here.
  static const std::vector<ListedAnswer> cases = {
      {"Ems3132A9", 1600, 0xA9, 32, Ems313xA9},
      {"Ems3132AA", 1600, 0xAA, 15, Ems313xAA},
      {"Ems3132AB", 1600, 0xAB, 22, Ems313xAB},
      {"Ems3134A9", 1601, 0xA9, 32, Ems313xA9},
      {"Ems3134AA", 1601, 0xAA, 15, Ems313xAA},
      {"Ems3134AB", 1601, 0xAB, 22, std::string(Ems313xAB) + Ems3134ABMore},
      {"Ems3132V2A2", 1603, 0xA2, 20, Ems3132V2A2},
      {"Ems3132V2A3", 1603, 0xA3, 16, Ems3132V2A3},
      {"Ems3132V2A4", 1603, 0xA4, 18, Ems3132V2A4},
      {"Ems3132V2A5", 1603, 0xA5, 15, Ems3132V2A5},
      {"Ems3132V2A6", 1603, 0xA6, 19, Ems3132V2A6},
      {"Ems3132V2A7", 1603, 0xA7, 19, Ems3132V2A7},
      {"Ems3132V2A8", 1603, 0xA8, 10, Ems3132V2A8},
      {"Ems3132V2A9", 1603, 0xA9, 26, Ems3132V2A9},
      {"Ems3132V2AA", 1603, 0xAA, 15, Ems3132V2AA},
      {"Ems3132V2AB", 1603, 0xAB, 12, Ems3132V2AB},
      {"Ems3132V2AC", 1603, 0xAC, 6, Ems3132V2AC},
      {"Ems3132V2AD", 1603, 0xAD, 24, Ems3132V2AD},
      {"Ems3132V2AE", 1603, 0xAE, 8, Ems3132V2AE},
      {"Ems3132V2AF", 1603, 0xAF, 23, Ems3132V2AF},
      {"Ems3134V2A2", 1604, 0xA2, 24, Ems3134V2A2},
      {"Ems3134V2A3", 1604, 0xA3, 19, Ems3134V2A3},
      {"Ems3134V2A4", 1604, 0xA4, 18, Ems3134V2A4},
      {"Ems3134V2A5", 1604, 0xA5, 24, Ems3134V2A5},
      {"Ems3134V2A6", 1604, 0xA6, 26, Ems3134V2A6},
      {"Ems3134V2A7", 1604, 0xA7, 23, Ems3134V2A7},
      {"Ems3134V2A8", 1604, 0xA8, 23, Ems3134V2A8},
      {"Ems3134V2A9", 1604, 0xA9, 26, Ems3134V2A9},
      {"Ems3134V2AA", 1604, 0xAA, 25, Ems3134V2AA},
      {"Ems3134V2AB", 1604, 0xAB, 26, Ems3134V2AB},
      {"Ems3134V2AC", 1604, 0xAC, 6, Ems3134V2AC},
      {"Ems3134V2AD", 1604, 0xAD, 26, Ems3134V2AD},
      {"Ems3134V2AE", 1604, 0xAE, 13, Ems3134V2AE},
      {"Ems3134V2AF", 1604, 0xAF, 23, Ems3134V2AF},
  };
  return cases;
}

class RenaultEngineRows : public ::testing::TestWithParam<ListedAnswer> {};

// Each answer writes exactly the rows its list gives, with the list's values, and reads no byte
// past the answer.
TEST_P(RenaultEngineRows, AnswerWritesItsListedRows) {
  const ListedAnswer& c = GetParam();
  // The two header bytes become b0 and b1, which is why the lists begin at b2.
  testing::ExpectRowsAsListed(c.type, {0x61, c.id}, c.length, RowListOracle(c.rows));
}

INSTANTIATE_TEST_SUITE_P(Lists, RenaultEngineRows, ::testing::ValuesIn(ListedAnswers()),
                         [](const ::testing::TestParamInfo<ListedAnswer>& info) {
                           // The name becomes part of the test name, so it must be unique in the
                           // table and hold only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

// A 61 answer with every byte up to `length` - 1 present and zero unless set.
PayloadBuilder Block(std::uint8_t id, std::size_t length) {
  // The header counts towards the length: Block(0xA9, 32) has 30 data bytes, b2 to b31.
  PayloadBuilder answer({0x61, id});
  answer.Length(length);
  return answer;
}

// One answer and the value expected in a single row; the other rows it writes are not looked at.
struct ValueCase {
  const char* name;
  std::int32_t type;
  PayloadBuilder answer;
  std::size_t row;
  float value;  // DecoderHarness::Untouched: the row keeps its value
};

// Without this GoogleTest would dump the raw bytes of the struct when a case fails.
void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.name; }

class RenaultEngineValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(RenaultEngineValues, RowHoldsTheFormulaValue) {
  const ValueCase& c = GetParam();
  DecoderHarness harness;
  harness.Decode(c.type, c.answer.Build());
  // The predicate form prints both the decoded and the expected value on failure, which a plain
  // EXPECT_TRUE would not.
  EXPECT_PRED2(testing::WithinOneUlp, harness.Row(c.row), c.value);
}

const std::vector<ValueCase>& ValueCases() {
  // Mostly the ends of a formula's range and the sign changes, where a wrong byte order or sign
  // rule shows. Fractional results are worked out in long double and rounded to float once: 50 in
  // row 2 gives (16 + 80)/100 = 0.96. Bytes not set stay zero, so setting b16 to 0x80 alone makes
  // the pair 80 00.
  static const std::vector<ValueCase> cases = {
      {"Ems3132Row0ColdestByte", 1600, Block(0xA9, 32).Set(13, 0x00), 0, 1046.5f},
      {"Ems3132Row0HottestByte", 1600, Block(0xA9, 32).Set(13, 0xFF), 0, 103.0f},
      {"Ems3132Row2", 1600, Block(0xA9, 32).Set(4, 50), 2,
       static_cast<float>((50 * 32 / 100.0L + 80) / 100)},
      {"Ems3134Row38", 1601, Block(0xAB, 22).Set(18, 3), 38, static_cast<float>(3 * 47 / 10.0L)},
      {"Ems3132V2Row8Lowest", 1603, Block(0xA2, 20).Set(19, 0x00), 8, -100.0f},
      {"Ems3132V2Row8Highest", 1603, Block(0xA2, 20).Set(19, 0xFF), 8, 410.0f},
      {"Ems3132V2Row151Lowest", 1603, Block(0xA9, 26).Set(13, 0x00), 151, 1043.5f},
      {"Ems3132V2Row151Highest", 1603, Block(0xA9, 26).Set(13, 0xFF), 151, 100.0f},
      {"Ems3132V2Row179Of80", 1603, Block(0xAB, 12).Set(7, 0x80), 179,
       static_cast<float>(-127 * 0.392L)},
      {"Ems3132V2Row179OfFF", 1603, Block(0xAB, 12).Set(7, 0xFF), 179, 0.0f},
      {"Ems3132V2Row144Of8000", 1603, Block(0xA9, 26).Set(16, 0x80), 144, -32768.0f},
      {"Ems3132V2Row144OfFFFF", 1603, Block(0xA9, 26).Set(16, 0xFF).Set(17, 0xFF), 144, -1.0f},
      {"Ems3132V2Row240Of80", 1603, Block(0xAD, 24).Set(16, 0x80), 240, -127.0f},
      {"Ems3134V2Row6Highest", 1604, Block(0xA2, 24).Set(19, 0xFF), 6, 410.0f},
      {"Ems3134V2Row220OfFFFF", 1604, Block(0xAA, 25).Set(21, 0xFF).Set(22, 0xFF), 220, -0.06f},
      {"Ems3134V2Row220Of8000", 1604, Block(0xAA, 25).Set(21, 0x80).Set(22, 0x00), 220, -1966.08f},
      {"Ems3134V2Row202Of8000", 1604, Block(0xA9, 26).Set(16, 0x80).Set(17, 0x00), 202, -32768.0f},
      {"Ems3134V2Row202Of7FFF", 1604, Block(0xA9, 26).Set(16, 0x7F).Set(17, 0xFF), 202, 32767.0f},
      {"Ems3134V2Row138Highest", 1604, Block(0xA5, 24).Set(22, 0xFF).Set(23, 0xFF), 138, 100.0f},
      {"Ems3134V2Row225Highest", 1604, Block(0xAA, 25).Set(18, 0xFF).Set(19, 0xFF), 225,
       static_cast<float>(65535 * 256 / 3.6L)},
      {"Ems3134V2Row323Of80", 1604, Block(0xAD, 26).Set(14, 0x80), 323, -127.0f},
  };
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Values, RenaultEngineValues, ::testing::ValuesIn(ValueCases()),
                         [](const ::testing::TestParamInfo<ValueCase>& info) {
                           return std::string(info.param.name);
                         });

// For 1603 and 1604 the ids A1 and B0 lie just outside the listed run A2 to AF. For 1600 and 1601
// the ids tried are ones that only the second-version types list.
TEST(RenaultEngines, UnknownAnswersWriteNothing) {
  struct Case {
    std::int32_t type;
    std::uint8_t id;
  };
  for (const Case& c : {Case{1600, 0xA2}, Case{1601, 0xA8}, Case{1603, 0xA1}, Case{1603, 0xB0},
                        Case{1604, 0xA1}, Case{1604, 0xB0}}) {
    // A new harness for each case keeps rows written by one from showing up in the next.
    DecoderHarness harness;
    // 40 bytes is more than the longest listed answer, so a row cannot stay unwritten merely
    // because its byte is absent.
    harness.Decode(c.type, Block(c.id, 40).Build());
    // 0x7F opens a negative answer, here to request 0x21; it carries no rows.
    harness.Decode(c.type, PayloadBuilder({0x7F, 0x21, 0x12}).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << c.type << " 61 " << std::hex << int(c.id);
    EXPECT_TRUE(harness.ReceivedRows().empty()) << c.type;
  }
}

TEST(RenaultEngines, Ems3132LeavesTheEms3134RowsOfAB) {
  DecoderHarness harness;
  // The 22 bytes include b16 to b21, so rows 34-39 stay out because of the type and not because
  // the answer is short.
  harness.Decode(1600, Block(0xAB, 22).Build());
  EXPECT_EQ(harness.WrittenRows(), DecoderHarness::Rows(27, 33));
  harness.Decode(1601, Block(0xAB, 22).Build());
  EXPECT_EQ(harness.WrittenRows(), DecoderHarness::Rows(27, 39));
}

TEST(RenaultEngines, ShortAnswerWritesOnlyTheRowsItCarries) {
  DecoderHarness harness;
  // 20 bytes end at b19. Rows 0-12 need nothing above b15, while rows 13-17 start at b22.
  harness.Decode(1600, Block(0xA9, 20).Build());
  EXPECT_EQ(harness.WrittenRows(), DecoderHarness::Rows(0, 12));
  // Ten bytes end at b9, and row 427 reads b20.7. It must keep its initial value rather than read
  // as a zero bit.
  harness.Decode(1603, Block(0xAF, 10).Build());
  EXPECT_EQ(harness.Row(427), DecoderHarness::Untouched) << "b20 was not carried";
}

// The first-version engines are asked for codes with "17 FF 00": their answers 57 and 58 are
// both listed, and an empty list empties the shown one.
TEST(RenaultEngines, FirstVersionListsAnswers57And58WithoutTheEmptyLine) {
  for (std::int32_t type : {1600, 1601}) {
    DecoderHarness harness;
    // The text begins with the code as four hex digits, which is what the bytes 03 A1 are matched
    // to. It has to be set before the answer is decoded.
    harness.dtcTexts = {"03A1 Текст"};
    // After 0x57 come the number of codes and then three bytes for each: two of code and one of
    // status. Status E0 puts "MSA" before the colon, while 1F further down leaves that place
    // blank.
    harness.Decode(type, PayloadBuilder({0x57, 0x01, 0x03, 0xA1, 0xE0}).Build());
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{"MSA : 03A1 Текст"}));
    // The list still shows a code at this point, so the test proves that a count of zero clears
    // it.
    harness.Decode(type, PayloadBuilder({0x57, 0x00}).Build());
    EXPECT_TRUE(harness.display.stagingCodes.empty());
    EXPECT_TRUE(harness.display.shownCodes.empty());
    harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x03, 0xA1, 0x1F}).Build());
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{" : 03A1 Текст"}));
    harness.Decode(type, PayloadBuilder({0x58, 0x00}).Build());
    EXPECT_TRUE(harness.display.shownCodes.empty());
  }
}

TEST(RenaultEngines, SecondVersionListsAnswer57WithTheEmptyLine) {
  for (std::int32_t type : {1603, 1604}) {
    DecoderHarness harness;
    harness.dtcTexts = {"03A1 Текст А", "03A1 Текст Б"};
    // Two codes give three lines: both texts filed under 03A1 are listed, and 0000, which has no
    // text, gets the unknown error line.
    harness.Decode(type, PayloadBuilder({0x57, 0x02, 0x03, 0xA1, 0xE0, 0x00, 0x00, 0x1F}).Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"MSA : 03A1 Текст А", "MSA : 03A1 Текст Б",
                                        " : 0000 - Неизвестная ошибка"}));
    // Unlike the first-version types, a count of zero leaves one line saying that no errors were
    // found.
    harness.Decode(type, PayloadBuilder({0x57, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{" Ошибки не обнаружены"}));
    // Sent while that line is showing, so a decoder that took answer 58 would replace it with the
    // 03A1 texts.
    harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x03, 0xA1, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{" Ошибки не обнаружены"}))
        << "answer 58 is not theirs";
  }
}

}  // namespace
}  // namespace kovir
