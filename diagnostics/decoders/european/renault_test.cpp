/*
 * Checks the decoders for the 1600-series unit types against hand-written row lists. An answer's
 * raw bytes go through a DecoderHarness to the decoder for that type number, and the rows it fills
 * are compared with expressions such as "b5*3.7 + 103" that a RowListOracle evaluates separately.
 * The large tables feed parameterised or looped tests, and smaller tests pin edge values,
 * truncated and unknown answers, received flags and trouble-code listings. Coverage tests then
 * count rows per type, so a row that is missing or written twice shows up even where a single list
 * looks right.
 */
#include "diagnostics/decoders/european/renault.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <map>
#include <ostream>
#include <span>
#include <stdexcept>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/decoders/common/decoder_test_harness.h"
#include "diagnostics/decoders/european/european_test_support.h"

namespace kovir::renault_test {
namespace {

using testing::Block;
using testing::DecoderHarness;
using testing::PayloadBuilder;
using testing::ValueCase;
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
// In these lists bN is byte N of the answer counted from the service byte, so b0 is 61, b1 the
// identifier and b2 the first data byte. b7:b8 is a word with the high byte first, and b12.2 is
// bit 2 as 0 or 1. Row 20 crosses zero at b9 = 63, since 63*0.375 is 23.625. Byte b11 serves
// twice: alone in row 21 and as the low half of row 25, so changing it must move both rows.
constexpr const char* Ems313xAA = R"(
18 := (b7:b8)*2/500
19 := (b12:b13)/10
20 := b9*0.375 - 23.625
21-24 := b11, b4, b5, b6
25 := b10:b11
26 := b14
)";
// Both first-version types share this list. Row numbers continue from the AA list, because a
// type's rows form one run over all its answers; starting again at 0 would collide with the A9
// list. Row 29 multiplies before it divides: b7 = 5 gives 5*196/5 = 196.
constexpr const char* Ems313xAB = R"(
27 := b4:b5
28 := b6
29 := b7*196/5
30 := b8*196/5
31 := b9*16
32 := b10
33 := b11
)";
// Type 1601 appends these rows to the seven above for the same identifier AB. Both texts begin and
// end with a line break, so plain concatenation keeps one assignment on each line. The row order
// does not follow the bytes: row 38 takes b18, while rows 36 and 37 take b19 and b20. With b18 =
// 3, row 38 is 3*47/10 = 14.1.
constexpr const char* Ems3134ABMore = R"(
34 := b16*4
35 := b17*4
36 := b19*39/10
37 := b20*39/10
38 := b18*47/10
39 := b21*39/10
)";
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
// The whole bytes are not in ascending order: rows 46-54 are b6, b2, b3, b4, b5, b8, b10, b7, b9.
// Sorting them while tidying would keep the row count right and still attach values to the wrong
// rows. Row 56 scales b14 by 20, so its top value is 5100, and row 57 joins b11 and b12 with b11
// as the high byte.
constexpr const char* Ems3132V2A3 = R"(
46-54 := b6, b2..b5, b8, b10, b7, b9
55 := b15*0.2
56 := b14*20
57 := b11:b12
58 := b13
)";
// Bytes b2, b3 and b4 appear both whole and bit by bit. If b3 is 0x80, row 63 holds 128 and row 65
// (b3.7) holds 1, so one input byte has to reach several rows. Row 88 turns the word b15:b16 into
// thousandths after a factor of 4: 0x00FA is 250, which gives 1.0.
constexpr const char* Ems3132V2A4 = R"(
59 := b17*0.375 - 23.625
60-69 := b5, b6, b2..b4, b3.7, b3.3, b3.4, b4.2, b4.3
70-79 := b3.6, b2.3, b2.6, b2.7, b4.5, b3.1, b2.1, b2.0, b2.2, b14
80-86 := b11, b10, b8, b9, b7, b2.5, b2.4
87 := b12:b13
88 := (b15:b16)*4/1000
)";
// Ten whole bytes come first, in the order b5, b6, b2, b3, b4, b14, b11, b10, b8, b9, followed by
// b7 and the word b12:b13. Row 94 is therefore b14, although its neighbours on either side are b4
// and b11. The A7 list repeats this order for rows 117-126.
constexpr const char* Ems3132V2A5 = R"(
89-98 := b5, b6, b2..b4, b14, b11, b10, b8, b9
99 := b7
100 := b12:b13
)";
// The order is that of the A5 list with b15 put in front, which shifts the others by one place and
// pushes b9 into row 111. Copying the A5 line and only renumbering it would misplace these rows.
// Rows 115 and 116 share the factor 9.76, so 255 gives 2488.8.
constexpr const char* Ems3132V2A6 = R"(
101-110 := b15, b5, b6, b2..b4, b14, b11, b10, b8
111-113 := b9, b7, b16
114 := b12:b13
115-116 := b17, b18 each *9.76
)";
// Rows 130 and 131 are two neighbouring words listed against byte order: row 130 is b16:b17 and
// row 131 is b12:b13. Row 129 scales b15 by 0.392, so a full byte gives 99.96 and not exactly 100.
// The expected value has to keep that factor as written, since rounding it to a true percentage
// would leave the one-ULP tolerance used by the value tests.
constexpr const char* Ems3132V2A7 = R"(
117-126 := b5, b6, b2..b4, b14, b11, b10, b8, b9
127-128 := b7, b18
129 := b15*0.392
130 := b16:b17
131 := b12:b13
)";
// Bit b9.7 fills two rows, 139 and 142, so an answer with b9 = 0x80 must set both to 1. Rows 140,
// 141 and 143 take bits 5, 4 and 6 and stay 0 for that byte. Keep the repeated expression when
// editing: the decoder must write exactly the listed rows, and dropping one of the two would leave
// a row without a source.
constexpr const char* Ems3132V2A8 = R"(
132-141 := b4, b5, b2, b3, b6..b8, b9.7, b9.5, b9.4
142-143 := b9.7, b9.6
)";
// The prefix s marks a signed word in two's complement, while b22:b23 is unsigned. With b16 = 0x80
// and b17 = 0, row 144 is -32768; the same pattern in b22:b23 would give row 147 the value 32768.
// Row 151 falls as its byte rises: b13 = 0 gives 1043.5 and b13 = 255 gives 1043.5 - 943.5 = 100.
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
// Row 171 divides by 255 and so runs from 0 to 1, whereas row 164 divides a word by 100 and can
// reach 655.35. Rows 165-168 take b4, b6, b5, b11 in that order. Row 162 uses the same offset
// formula as row 59 of the A4 list, but on b9 instead of b17.
constexpr const char* Ems3132V2AA = R"(
162 := b9*0.375 - 23.625
163 := b10
164 := (b12:b13)/100
165-168 := b4, b6, b5, b11
169 := b2:b3
170 := (b7:b8)*0.004
171 := b14/255
)";
// The prefix sb marks a signed byte whose negative values lie one step off two's complement: a
// byte of 0x80 or more counts as itself minus 255. So 0x80 is 128 - 255 = -127 and 0xFF is 0. Row
// 179 is then -127*0.392 for 0x80, while 0x7F gives 127*0.392. A cast to a signed 8-bit type would
// give -128 and -1 instead and fail the value cases for this row.
constexpr const char* Ems3132V2AB = R"(
172 := b9*16
173-175 := b6, b11, b10
176 := b8*0.392
177 := b4:b5
178 := b2:b3
179 := sb7*0.392
)";
// Four data bytes, b2 to b5, give 26 rows. Four of them are the whole bytes and the rest are
// single bits. A span such as b2.7..b2.4 counts downwards and stands for four rows, so rows
// 185-188 are bits 7, 6, 5 and 4 of b2, and row 189 is b3.7.
constexpr const char* Ems3132V2AC = R"(
180-189 := b2..b5, b4.7, b2.7..b2.4, b3.7
190-199 := b4.4, b4.2, b3.2, b5.0, b5.6, b3.5, b3.6, b4.5, b5.7, b3.4
200-205 := b3.3, b3.0, b3.1, b2.3, b2.2, b4.0
)";
// Bit spans run in both directions here: b8.6..b8.4 counts down and b8.0..b8.2 counts up, and the
// order decides which row gets which bit. Rows 242-244 are bits 6, 5, 4 and rows 245-247 are bits
// 0, 1, 2. Rows 239-241 are signed bytes taken as b15, b16, b14, so a b16 of 0x80 shows as -127 in
// row 240.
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
// The data ends at b7, yet the list fills 43 rows, mostly single bits. Whole bytes are split up:
// b2, b6, b4 and b5 open the list as rows 275-278, while b3 and b7 follow only at rows 315 and
// 316. A b3 of 0x04 therefore shows as 1 in row 295's line neighbour for bit b3.2, row 304, and as
// 4 in row 315.
constexpr const char* Ems3132V2AE = R"(
275-284 := b2, b6, b4, b5, b4.1, b4.5, b4.6, b2.7, b2.3, b2.5
285-294 := b2.4, b2.2, b2.1, b2.6, b2.0, b6.4, b6.6, b6.7, b6.5, b4.7
295-304 := b5.6..b5.4, b5.0, b5.1, b5.7, b4.2..b4.4, b3.2
305-314 := b3.1, b3.4, b7.7, b3.3, b3.5..b3.7, b3.0, b7.5, b7.6
315-317 := b3, b7, b4.0
)";
// Rows 347-367 hold the 21 data bytes b2 to b22 whole, in three interleaved runs with a step of
// three: b4, b7 and so on to b22, then b3 to b21, then b2 to b20. The rows around them are single
// bits of the same bytes. Row 427, the last of this type, reads b20.7, which is why a truncated AF
// answer can be checked by looking at that row alone.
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
// Type 1604 starts its own catalogue at row 0 and ends at row 495. It answers to the same
// identifiers as 1603 but places values differently: b19*2 - 100 is row 8 there and row 6 here.
// Its A2 answer is also four bytes longer, so bits of b22 and b23 appear that the other type does
// not list. The two sets cannot be merged under a single numbering.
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
// Byte b18 is listed whole in row 71 and through its top bit in row 83. With b18 = 0x80 the two
// rows are 128 and 1. Row 81 uses the small factor 0.0196, so the full range of b16 ends at 4.998.
// The highest byte read is b18, which sets the length of 19 in the case table.
constexpr const char* Ems3134V2A3 = R"(
67-76 := b6, b17, b2, b3, b18, b4, b5, b8, b10, b7
77 := b9
78 := b15*0.2
79 := b14*20
80 := b11:b12
81 := b16*0.0196
82-83 := b13, b18.7
)";
// Row 84 has an offset that makes b17 = 63 the zero point: 63*0.375 - 23.625 = 0, with -23.625 at
// 0 and 72 at 255. It is also the row that needs the last byte, so an answer of 17 bytes would
// lose row 84 although it is the first in the list.
constexpr const char* Ems3134V2A4 = R"(
84 := b17*0.375 - 23.625
85-94 := b5, b6, b2..b4, b3.3, b3.4, b4.2, b4.3, b3.6
95-104 := b3.0, b2.6, b2.7, b3.1, b2.1, b2.0, b14, b11, b10, b8
105-108 := b9, b7, b2.5, b2.4
109 := b12:b13
110 := (b15:b16)*4/1000
111 := b2.2
)";
// Byte b17 has two readings: high half of the word in row 133, and divided by 2.55 in row 134,
// where 255 becomes 100. Byte b15 is whole in row 112 and split into bits in rows 124-131, in the
// order 6, 7, 2, 5, 4, 3, 1, 0. Row 138 scales a word so that 0xFFFF is exactly 100.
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
// Rows start with the last bytes of the answer: 139 and 140 take b24 and b25, so the length of 26
// comes from the second row of the list. The factors 0.3906 and 0.39 are different on purpose as
// far as the expected values go: a full byte gives 99.603 with the first and 99.45 with the
// second, far apart compared with one ULP.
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
// Two bytes from the far end sit in the middle of the plain run: row 170 is b22 and row 172 is
// b21, between b11, b10 and b8. Row 162 is a word times 0.0018, so 0xFFFF gives 117.963. The list
// closes with three bits of b4, which also appears whole in row 167.
constexpr const char* Ems3134V2A7 = R"(
162 := (b19:b20)*0.0018
163-172 := b5, b6, b2..b4, b14, b11, b22, b10, b21
173-175 := b8, b9, b7
176 := b15*0.392
177 := b16:b17
178 := b12:b13
179-181 := b4.7, b4.6, b4.4
)";
constexpr const char* Ems3134V2A8 = R"(
182-191 := b10, b4, b5, b11, b2, b3, b6..b9
192-195 := b9.5, b9.4, b9.7, b9.6
196-200 := b12:b13, b14:b15, b16:b17, b18:b19, b20:b21 each *0.001526 - 50
201 := b22*0.39215 - 50
)";
// The same identifier is read differently from type 1603. There b13 is a scaled value in row 151,
// while here just its top bit counts, as row 208. Likewise b12 is a whole byte in row 159 of 1603
// but a single bit in row 217 here, and b6 is scaled by 0.4686 instead of 0.4. Sharing one routine
// between the types for A9 would break these rows.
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
// Row 220 multiplies a signed word by 0.06: 0xFFFF is -1 and gives -0.06, and 0x8000 gives
// -1966.08. Row 225 is the opposite case, an unsigned word times 256 and divided by 3.6, which
// reaches about 4.66 million. Single precision cannot hold such a result exactly, so the check
// allows one ULP.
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
// Rows 247-252 alternate between two groups nine bytes apart: b14 with b23, b13 with b22, b15 with
// b24. The following rows do likewise with a distance of three, so b16 and b19 come before b17 and
// b20. The first row, 242, already needs b25, the last byte of the answer.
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
// As in the 1603 list for AC, four data bytes give whole-byte rows and bits, here 29 rows from b2
// to b5. With b2 = 0x80 row 264 is 128 and row 268 is 1. The numbering of the bits differs from
// the 1603 list, where b3.7 follows the same span but b4.7 comes before it.
constexpr const char* Ems3134V2AC = R"(
264-273 := b2..b5, b2.7..b2.4, b3.7, b5.1
274-283 := b4.4, b4.2, b3.2, b5.0, b3.6, b4.5, b3.4, b3.3, b3.0, b3.1
284-292 := b2.3, b2.2, b4.0, b5.3, b5.2, b5.6..b5.4, b3.5
)";
// The bits of b3 are listed twice. Rows 316-319 and 352-355 hold the upper and lower four, and
// rows 368-375 repeat the eight in one run, while row 309 has the byte whole. For b3 = 0x80 the
// decoder must therefore write 128 to row 309 and 1 to rows 316 and 368. The repetition is part of
// the expected output, not a leftover to remove.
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
// The list reads b2 to b7 and then, for row 406, jumps to b12. The bytes b8 to b11 feed no row,
// but the answer still has to be 13 bytes long for the last row. A shorter answer that ends at b7
// carries everything except row 406.
constexpr const char* Ems3134V2AE = R"(
376-385 := b2, b6, b4, b5, b4.1, b4.5, b4.6, b2.7, b2.3, b2.2
386-395 := b2.1, b2.6, b2.0, b7.7, b4.7, b5.5, b5.0, b5.1, b5.7, b3.2
396-405 := b3.1, b3.4, b3.5, b3.7, b3.0, b3.3, b3, b4.4, b6.4, b6.3
406 := b12
)";
// Rows 429-449 repeat the pattern of 1603's AF list, 21 whole bytes in three runs with a step of
// three, shifted by 82 rows: b4 is row 347 there and row 429 here. The surrounding bits are
// ordered differently, so the shift does not hold for the list as a whole.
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

// One engine answer and what it should produce. The type number chooses the decoder and the id is
// the byte after 61; together they select one list.
struct ListedAnswer {
  const char* name;
  std::int32_t type;
  std::uint8_t id;
  std::size_t length;  // up to the last byte the list reads
  // A string and not a pointer like the tables further down, because the AB entry of type 1601 is
  // made by joining two lists at run time. The struct then owns the joined text, which a pointer
  // to a temporary could not keep.
  std::string rows;
};

// GoogleTest finds this function by argument-dependent lookup and uses it when it prints a
// parameter; without it a failure would show the struct as raw bytes. The type is printed before
// std::hex is set, so it stays decimal, and the id is converted to int because a std::uint8_t
// would be streamed as a character.
void PrintTo(const ListedAnswer& c, std::ostream* out) {
  *out << c.name << " (type " << c.type << ", 61 " << std::hex << int(c.id) << ")";
}

// The table is a local static, built at the first call, so the returned reference stays valid for
// the whole run. The length matters as much as the list: the test claims that no byte beyond it is
// read. Type 1600 uses 22 bytes for AB, the same as 1601, although its own list ends at b11, so
// for that type the extra bytes must produce no rows. Names have to be unique and made of letters,
// digits or underscores because they become test names.
const std::vector<ListedAnswer>& ListedAnswers() {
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

// An empty fixture that ties the parameter type to a suite name. Each table entry becomes a test
// of its own, so one wrong list does not hide the results of the others.
class RenaultEngineRows : public ::testing::TestWithParam<ListedAnswer> {};

// Each answer writes exactly the rows its list gives, with the list's values, and reads no byte
// past the answer.
TEST_P(RenaultEngineRows, AnswerWritesItsListedRows) {
  const ListedAnswer& c = GetParam();
  // The braces hold the fixed start of the answer, service and identifier, and the oracle is built
  // from the text of this entry. Expected values thus come from the list's formulas and not from
  // the decoder's own arithmetic. The check covers both directions: a listed row that is not
  // written fails, and so does a written row that is not listed.
  testing::ExpectRowsAsListed(c.type, {0x61, c.id}, c.length, RowListOracle(c.rows));
}

INSTANTIATE_TEST_SUITE_P(Lists, RenaultEngineRows, ::testing::ValuesIn(ListedAnswers()),
                         [](const ::testing::TestParamInfo<ListedAnswer>& info) {
                           // The entry's own name replaces the running number that GoogleTest
                           // would use, so a failure reads as Ems3134V2A5 and inserting an entry
                           // does not rename the tests after it.
                           return std::string(info.param.name);
                         });

// The data identifiers of the EMS3130 and the rows each writes, as the decoder is reviewed
// against them: identifier, length up to the last byte read, row line.
struct ListedIdentifier {
  // Sent with the high byte first, as b1 and b2 of the answer. Data therefore starts at b3 in
  // these tables, one place later than in the answers with a one-byte identifier.
  std::uint16_t identifier;
  // One data byte makes a length of 4, two make 5 and three make 6, because three bytes are taken
  // by the service and the identifier. A length that is too large would weaken the check for reads
  // past the end.
  std::size_t length;
  const char* rows;
};

// Most entries give a single row. The exceptions are 2102 with four three-byte values, 2104 with
// four words and 24C5 with seventeen words, and in these the lowest row takes the last bytes: row
// 102 is b12:b13:b14 and row 105 is b3:b4:b5. Fields such as (b3>>1)&0x03 drop the lowest bit
// first, so 0x06 gives 3. Gaps in the row numbers, for example 106-109, are real: those rows have
// no identifier here.
constexpr ListedIdentifier Ems3130Identifiers[] = {
    {0x2001, 5, "0 := (b3:b4)*0.1 - 273"},
    {0x2002, 5, "1 := (b3:b4)/4"},
    {0x2003, 5, "2 := (b3:b4)/100"},
    {0x2004, 5, "3 := (b3:b4)/32 - 12800"},
    {0x2005, 5, "4 := (b3:b4)/100"},
    {0x2006, 6, "5 := b3:b4:b5"},
    {0x2007, 5, "6 := (b3:b4)/10 - 2730"},
    {0x2009, 5, "7 := b3:b4"},
    {0x200B, 5, "8 := b3:b4"},
    {0x200C, 5, "9 := b3:b4"},
    {0x200D, 5, "10 := (b3:b4)/100"},
    {0x200E, 4, "11 := b3.0"},
    {0x200F, 4, "12 := (b3>>1)&0x03"},
    {0x2010, 4, "13 := b3"},
    {0x2014, 4, "14 := b3.0"},
    {0x2016, 4, "15 := b3.0"},
    {0x2021, 5, "16 := b3:b4"},
    {0x2022, 5, "17 := b3:b4"},
    {0x2023, 5, "18 := b3:b4"},
    {0x2024, 5, "19 := (b3:b4)/4"},
    {0x2026, 4, "20 := (b3>>1)&0x03"},
    {0x2027, 4, "21 := (b3>>1)&0x03"},
    {0x2028, 4, "22 := (b3>>1)&0x03"},
    {0x202D, 4, "23 := b3.0"},
    {0x202E, 5, "24 := (b3:b4)/800"},
    {0x2030, 5, "25 := (b3:b4)/50"},
    {0x2031, 5, "26 := (b3:b4)/50"},
    {0x2033, 5, "27 := (b3:b4)/100"},
    {0x2035, 4, "28 := b3"},
    {0x2036, 4, "29 := b3"},
    {0x2037, 5, "30 := (b3:b4)/32 - 12800"},
    {0x2039, 5, "31 := b3:b4"},
    {0x203A, 4, "32 := b3.0"},
    {0x203B, 4, "33 := b3.0"},
    {0x203C, 4, "34 := b3.0"},
    {0x203D, 4, "35 := b3.0"},
    {0x203E, 4, "36 := b3.0"},
    {0x203F, 4, "37 := b3.0"},
    {0x2041, 4, "38 := b3.0"},
    {0x2042, 4, "39 := b3.0"},
    {0x2043, 4, "40 := b3.0"},
    {0x2044, 5, "41 := (b3:b4)/800"},
    {0x2046, 4, "42 := (b3>>1)&0x03"},
    {0x2047, 4, "43 := b3.0"},
    {0x2048, 4, "44 := (b3>>2)&0x07"},
    {0x2049, 4, "45 := b3.0"},
    {0x204B, 4, "46 := (b3>>2)&0x07"},
    {0x204C, 4, "47 := (b3>>2)&0x07"},
    {0x2051, 4, "48 := b3.0"},
    {0x2057, 5, "49 := (b3:b4)*10"},
    {0x205A, 4, "50 := b3"},
    {0x205B, 4, "51 := b3.0"},
    {0x205C, 4, "52 := (b3>>1)&0x03"},
    {0x205D, 4, "53 := b3.0"},
    {0x205F, 5, "54 := (b3:b4)/4"},
    {0x2061, 5, "55 := (b3:b4)/32 - 12800"},
    {0x2062, 5, "56 := (b3:b4)/32 - 12800"},
    {0x2063, 5, "57 := (b3:b4)/32 - 12800"},
    {0x2064, 5, "58 := (b3:b4)/32 - 12800"},
    {0x2065, 5, "59 := (b3:b4)/32 - 12800"},
    {0x2066, 5, "60 := (b3:b4)/32"},
    {0x2067, 5, "61 := (b3:b4)/32"},
    {0x2068, 5, "62 := (b3:b4)/32"},
    {0x2069, 5, "63 := (b3:b4)/32"},
    {0x206D, 4, "64 := b3.0"},
    {0x206E, 4, "65 := b3.0"},
    {0x206F, 4, "66 := b3"},
    {0x2070, 4, "67 := b3.0"},
    {0x2071, 4, "68 := b3"},
    {0x2072, 4, "69 := b3"},
    {0x2074, 4, "70 := b3.0"},
    {0x2075, 4, "71 := b3.0"},
    {0x2076, 4, "72 := b3.0"},
    {0x2077, 4, "73 := b3.0"},
    {0x207A, 4, "74 := b3"},
    {0x207B, 4, "75 := b3"},
    {0x207C, 4, "76 := b3"},
    {0x207D, 4, "77 := b3"},
    {0x207E, 4, "78 := b3"},
    {0x207F, 4, "79 := b3.0"},
    {0x2081, 4, "80 := b3.0"},
    {0x2082, 4, "81 := b3.0"},
    {0x2083, 4, "82 := b3.0"},
    {0x2084, 4, "83 := b3.0"},
    {0x2085, 4, "84 := b3.0"},
    {0x2087, 4, "85 := b3.0"},
    {0x2088, 4, "86 := b3.0"},
    {0x2089, 4, "87 := b3.0"},
    {0x2090, 4, "88 := b3"},
    {0x2091, 4, "89 := b3"},
    {0x2092, 4, "90 := b3.0"},
    {0x2093, 4, "91 := (b3>>1)&0x03"},
    {0x2094, 4, "92 := b3.0"},
    {0x2095, 4, "93 := b3.0"},
    {0x2096, 4, "94 := (b3>>1)&0x03"},
    {0x2097, 4, "95 := (b3>>1)&0x03"},
    {0x2098, 5, "96 := (b3:b4)/4"},
    {0x2099, 4, "97 := b3/2.55"},
    {0x209A, 5, "98 := (b3:b4)/32 - 32768"},
    {0x209B, 4, "99 := b3.0"},
    {0x209D, 4, "100 := b3"},
    {0x2101, 4, "101 := b3"},
    {0x2102, 15, "102-105 := b12:b13:b14, b9:b10:b11, b6:b7:b8, b3:b4:b5"},
    {0x2104, 11, "110-113 := b9:b10, b7:b8, b5:b6, b3:b4"},
    {0x2105, 4, "114 := (b3>>2)&0x07"},
    {0x2106, 4, "115 := (b3>>2)&0x07"},
    {0x2107, 6, "116 := b3:b4:b5"},
    {0x2108, 6, "117 := b3:b4:b5"},
    {0x2109, 5, "118 := b3:b4"},
    {0x210A, 5, "119 := b3:b4"},
    {0x210B, 5, "120 := (b3:b4)/65535"},
    {0x210C, 5, "121 := (b3:b4)/65535"},
    {0x210F, 4, "124 := (b3>>1)&0x03"},
    {0x2110, 6, "125 := b3:b4:b5"},
    {0x2111, 4, "126 := b3.0"},
    {0x2112, 4, "127 := b3.0"},
    {0x2113, 5, "128 := (b3:b4)/10 - 2730"},
    {0x2114, 4, "129 := b3.0"},
    {0x2115, 4, "130 := b3.0"},
    {0x211D, 4, "131 := b3.0"},
    {0x211E, 4, "132 := b3.0"},
    {0x2141, 5, "133 := b3:b4"},
    {0x2142, 4, "134 := b3.0"},
    {0x2143, 5, "135 := b3:b4"},
    {0x2144, 5, "136 := b3:b4"},
    {0x2145, 5, "137 := b3:b4"},
    {0x2146, 5, "138 := b3:b4"},
    {0x2147, 4, "139 := (b3>>1)&0x03"},
    {0x2154, 5, "148 := b3:b4"},
    {0x2155, 5, "149 := b3:b4"},
    {0x2156, 4, "150 := (b3>>2)&0x07"},
    {0x2157, 5, "151 := (b3:b4)/4"},
    {0x215A, 5, "154 := b3:b4"},
    {0x215B, 4, "155 := b3.0"},
    {0x215C, 5, "156 := b3:b4 - 32768"},
    {0x215D, 5, "157 := b3:b4 - 32768"},
    {0x215E, 6, "158 := (b3:b4:b5)/3.6"},
    {0x215F, 4, "159 := b3.0"},
    {0x2161, 4, "160 := b3.0"},
    {0x2162, 5, "161 := b3:b4"},
    {0x2163, 5, "162 := (b3:b4)/50"},
    {0x2187, 4, "163 := b3.0"},
    {0x2188, 4, "164 := b3.0"},
    {0x2190, 4, "165 := b3"},
    {0x2201, 5, "166 := b3:b4"},
    {0x2202, 5, "167 := b3:b4"},
    {0x2221, 4, "168 := b3.0"},
    {0x2222, 4, "169 := b3.0"},
    {0x2223, 4, "170 := b3.0"},
    {0x2224, 4, "171 := b3.0"},
    {0x2225, 4, "172 := b3.0"},
    {0x2226, 4, "173 := b3.0"},
    {0x2227, 4, "174 := b3.0"},
    {0x2228, 4, "175 := b3.0"},
    {0x2229, 4, "176 := b3.0"},
    {0x222A, 5, "177 := (b3:b4)/10"},
    {0x222C, 4, "178 := (b3>>1)&0x03"},
    {0x222D, 4, "179 := (b3>>1)&0x03"},
    {0x222E, 4, "180 := (b3>>1)&0x03"},
    {0x2241, 4, "181 := b3.0"},
    {0x2242, 5, "182 := (b3:b4)/50"},
    {0x2243, 5, "183 := (b3:b4)/50"},
    {0x2244, 5, "184 := (b3:b4)/50"},
    {0x2245, 5, "185 := (b3:b4)/50"},
    {0x2401, 5, "186 := b3:b4"},
    {0x2402, 5, "187 := b3:b4"},
    {0x240B, 5, "188 := b3:b4"},
    {0x2414, 5, "189 := (b3:b4)/20"},
    {0x2415, 5, "190 := (b3:b4)/20"},
    {0x2416, 5, "191 := (b3:b4)/20"},
    {0x2418, 5, "192 := b3:b4"},
    {0x2419, 5, "193 := b3:b4"},
    {0x242F, 5, "194 := (b3:b4)/20"},
    {0x243F, 5, "195 := (b3:b4)/10 - 2730"},
    {0x2448, 5, "196 := b3:b4"},
    {0x2449, 5, "197 := b3:b4"},
    {0x244A, 5, "198 := b3:b4"},
    {0x244B, 4, "199 := b3/2.5499"},
    {0x244C, 4, "200 := b3/2.5499"},
    {0x244D, 5, "201 := (b3:b4)/10 - 2730"},
    {0x2457, 5, "202 := (b3:b4)/20"},
    {0x2458, 5, "203 := (b3:b4)/20"},
    {0x2459, 5, "204 := (b3:b4)/20"},
    {0x245A, 5, "205 := (b3:b4)/20"},
    {0x245B, 5, "206 := (b3:b4)/20"},
    {0x245C, 5, "207 := (b3:b4)/20"},
    {0x245D, 4, "208 := b3.0"},
    {0x245E, 5, "209 := (b3:b4)/16384"},
    {0x246F, 6, "210 := (b3:b4:b5)*0.01 - 83886.08"},
    {0x2493, 4, "211 := (b3>>1)&0x03"},
    {0x2494, 4, "212 := (b3>>1)&0x03"},
    {0x24BF, 4, "213 := b3.0"},
    {0x24C1, 5, "214 := b3:b4"},
    {0x24C3, 5, "215 := (b3:b4)/655.35 - 32767"},
    {0x24C4, 5, "216 := b3:b4"},
    {0x24C5, 37,
     "217-233 := b35:b36, b33:b34, b31:b32, b29:b30, b27:b28, b25:b26, b23:b24, b21:b22, b19:b20, "
     "b17:b18, b15:b16, b13:b14, b11:b12, b9:b10, b7:b8, b5:b6, b3:b4 each /16777228.603"},
    {0x24C9, 5, "234 := (b3:b4)/20"},
    {0x24D7, 5, "235 := b3:b4"},
    {0x24E1, 5, "236 := b3:b4"},
    {0x24E5, 4, "237 := b3/2.55"},
    {0x2501, 4, "238 := b3.0"},
    {0x2502, 5, "239 := b3:b4"},
    {0x2503, 4, "240 := b3.0"},
    {0x2504, 5, "241 := b3:b4"},
    {0x2505, 5, "242 := b3:b4"},
    {0x2506, 4, "243 := (b3>>1)&0x03"},
    {0x2507, 4, "244 := (b3>>1)&0x03"},
    {0x2804, 6, "245 := ((b3:b4:b5)>>17)*4"},
    {0x2807, 4, "246 := b3/2.666 - 63"},
    {0x281B, 4, "247 := b3.0"},
    {0x281C, 4, "248 := b3.0"},
    {0x2822, 5, "249 := (b3:b4)/655.35"},
    {0x2841, 5, "250 := b3:b4"},
    {0x2842, 5, "251 := b3:b4"},
    {0x2843, 5, "252 := b3:b4"},
    {0x2844, 5, "253 := b3:b4"},
    {0x2847, 5, "254 := b3:b4"},
    {0x2848, 5, "255 := b3:b4"},
    {0x2849, 5, "256 := b3:b4"},
    {0x284A, 5, "257 := b3:b4"},
    {0x284D, 4, "258 := b3"},
    {0x284E, 4, "259 := b3"},
    {0x2850, 5, "260 := (b3:b4)/98304.251 + 65535.167"},
    {0x2851, 4, "261 := b3/384 + 256"},
    {0x2852, 4, "262 := b3*4 - 512"},
    {0x2854, 6, "263 := ((b3:b4:b5)>>17)*4"},
    {0x2855, 6, "264 := ((b3:b4:b5)>>17)*4"},
    {0x2856, 6, "265 := ((b3:b4:b5)>>17)*4"},
    {0x2857, 6, "266 := ((b3:b4:b5)>>17)*4"},
    {0x285A, 4, "267 := b3*3"},
    {0x285B, 4, "268 := b3*3"},
    {0x285C, 4, "269 := b3*3"},
    {0x285D, 4, "270 := b3*3"},
    {0x2861, 4, "271 := b3.0"},
    {0x2862, 4, "272 := b3.0"},
    {0x2866, 4, "273 := b3.0"},
    {0x2867, 5, "274 := b3:b4"},
    {0x2869, 6, "275 := ((b3:b4:b5)>>17)*4"},
    {0x286A, 6, "276 := ((b3:b4:b5)>>17)*4"},
    {0x286B, 6, "277 := ((b3:b4:b5)>>17)*4"},
    {0x286C, 6, "278 := ((b3:b4:b5)>>17)*4"},
    {0x286D, 4, "279 := b3*3"},
    {0x286E, 4, "280 := b3*3"},
    {0x286F, 4, "281 := b3*3"},
    {0x2870, 4, "282 := b3*3"},
    {0x2872, 5, "283 := (b3:b4)/1000"},
    {0x2873, 5, "284 := (b3:b4)/98304.251 + 65535.167"},
    {0x2874, 5, "285 := b3:b4"},
    {0x2C03, 4, "286 := (b3>>2)&0x07"},
    {0x2C04, 4, "287 := (b3>>2)&0x07"},
    {0x2C2C, 4, "288 := b3.0"},
};

// Every data identifier writes exactly the rows its line gives, with the line's values, and
// reads no byte past the answer.
TEST(RenaultEms3130Can, EveryIdentifierWritesItsListedRows) {
  // One loop inside one test, unlike the parameterised engine lists. The checks that follow go on
  // after a failure, so a single run still reports on the remaining identifiers.
  for (const ListedIdentifier& c : Ems3130Identifiers) {
    // Adds the service and identifier in hexadecimal to any failure raised below. Without it the
    // message would come from the shared checking helper and would not say which of the many
    // entries failed.
    SCOPED_TRACE(::testing::Message() << "62 " << std::hex << c.identifier);
    // The 16-bit identifier is split into high and low byte: 0x2804 becomes 62 28 04. The casts
    // are needed because the shift yields an int and narrowing inside braces is an error in C++.
    testing::ExpectRowsAsListed(1602,
                                {0x62, static_cast<std::uint8_t>(c.identifier >> 8),
                                 static_cast<std::uint8_t>(c.identifier & 0xFF)},
                                c.length, RowListOracle(c.rows));
  }
}

// Checks the gaps in the table from the other side. The union of rows over the listed identifiers
// must equal rows 0-288 without sixteen named ones, so a decoder that filled, say, row 140 from a
// listed identifier would fail here. The same harness is used throughout, which works because
// WrittenRows reports the latest Decode; the union has to be gathered in a separate set.
TEST(RenaultEms3130Can, RowsWithoutIdentifierAreNeverWritten) {
  DecoderHarness harness;
  std::set<std::size_t> written;
  for (const ListedIdentifier& c : Ems3130Identifiers) {
    PayloadBuilder answer({0x62, static_cast<std::uint8_t>(c.identifier >> 8),
                           static_cast<std::uint8_t>(c.identifier & 0xFF)});
    // Forty bytes is more than the longest entry needs, 37 for 24C5, so no row is missing merely
    // because the answer was too short.
    answer.Length(40);
    harness.Decode(1602, answer.Build());
    const auto rows = harness.WrittenRows();
    written.insert(rows.begin(), rows.end());
  }
  std::set<std::size_t> expected = DecoderHarness::Rows(0, 288);
  for (std::size_t row :
       {106, 107, 108, 109, 122, 123, 140, 141, 142, 143, 144, 145, 146, 147, 152, 153}) {
    // Sixteen rows are taken out of the 289 from 0 to 288, which leaves the 273 checked below. If
    // an identifier is added for one of these rows, its number has to leave this list and the
    // count has to rise.
    expected.erase(row);
  }
  EXPECT_EQ(written, expected);
  EXPECT_EQ(written.size(), 273u);
}

// Hand-computed values at the ends of ranges, independent of the row-list notation. For 2804 the
// three bytes form a 24-bit number shifted right by 17, which leaves seven bits: FF 00 00 gives
// 127, times 4 is 508, and FF FF FF gives the same because the lower 17 bits fall away. For 215C
// the offset 32768 turns 0 into -32768 and 0xFFFF into 32767.
TEST(RenaultEms3130Can, EdgeValues) {
  struct Case {
    const char* name;
    PayloadBuilder answer;
    std::size_t row;
    float value;
  };
  // Set with a high index also makes the answer long enough: Set(14, 0) after six given bytes
  // yields the 15 bytes that 2102 has, with zeros between. Row 102 then reads 01 00 02 as 65538.
  // The quotient for 24C5 is computed in long double and converted to float once, so the expected
  // value carries a single rounding.
  const std::vector<Case> cases = {
      {"2804 of FF 00 00", PayloadBuilder({0x62, 0x28, 0x04, 0xFF, 0x00, 0x00}), 245, 508.0f},
      {"2804 of FF FF FF", PayloadBuilder({0x62, 0x28, 0x04, 0xFF, 0xFF, 0xFF}), 245, 508.0f},
      {"215C of 00 00", PayloadBuilder({0x62, 0x21, 0x5C, 0x00, 0x00}), 156, -32768.0f},
      {"215C of FF FF", PayloadBuilder({0x62, 0x21, 0x5C, 0xFF, 0xFF}), 156, 32767.0f},
      {"209A of 00 00", PayloadBuilder({0x62, 0x20, 0x9A, 0x00, 0x00}), 98, -32768.0f},
      {"2852 of 00", PayloadBuilder({0x62, 0x28, 0x52, 0x00}), 262, -512.0f},
      {"2102 row 102", PayloadBuilder({0x62, 0x21, 0x02}).Set(12, 0x01).Set(14, 0x02), 102,
       65538.0f},
      {"2102 row 105", PayloadBuilder({0x62, 0x21, 0x02, 0x12, 0x34, 0x56}).Set(14, 0), 105,
       static_cast<float>(0x123456)},
      {"24C5 row 233", PayloadBuilder({0x62, 0x24, 0xC5, 0xFF, 0xFF}).Set(36, 0), 233,
       static_cast<float>(65535 / 16777228.603L)},
      {"200F of 0x06", PayloadBuilder({0x62, 0x20, 0x0F, 0x06}), 12, 3.0f},
      {"2048 of 0x1C", PayloadBuilder({0x62, 0x20, 0x48, 0x1C}), 44, 7.0f},
  };
  for (const Case& c : cases) {
    DecoderHarness harness;
    harness.Decode(1602, c.answer.Build());
    // The tolerance of one ULP accepts a different order of floating-point steps in the decoder
    // but not a wrong factor or offset. The name is streamed because the cases share one test and
    // would otherwise look alike in the output.
    EXPECT_PRED2(testing::WithinOneUlp, harness.Row(c.row), c.value) << c.name;
  }
}

// Four answers that must leave the rows alone, for different reasons: 2008 is not in the table,
// the second is cut short, the third has the right-looking bytes under service 61, and the last is
// a negative answer, 7F.
TEST(RenaultEms3130Can, UnknownIdentifiersAndShortAnswersWriteNothing) {
  DecoderHarness harness;
  harness.Decode(1602, PayloadBuilder({0x62, 0x20, 0x08, 0x12, 0x34, 0x56}).Build());
  // The value of row 245 depends on the top seven bits of b3 alone, yet the row must stay
  // untouched while b5 is missing. The rule is that a row needs the full set of bytes its
  // expression names, not just the ones that affect the result.
  harness.Decode(1602, PayloadBuilder({0x62, 0x28, 0x04, 0xFF, 0x00}).Build());  // b5 missing
  harness.Decode(1602, PayloadBuilder({0x61, 0x20, 0x01, 0x12, 0x34}).Build());
  harness.Decode(1602, PayloadBuilder({0x7F, 0x22, 0x31}).Build());
  EXPECT_TRUE(harness.WrittenRows().empty());
  EXPECT_EQ(harness.Row(245), DecoderHarness::Untouched);
}

// Answer 59 lists no empty-list line: no record, or only skipped ones, empties the shown list.
TEST(RenaultEms3130Can, Answer59WithoutTheEmptyLine) {
  // The answer has three leading bytes, 59 02 and a mask, then records of four: two code bytes,
  // one more byte and the status. Status 0x60 gives the letters S and A. Two texts begin with
  // 0130, and both are listed, so one record can produce several lines.
  DecoderHarness harness;
  harness.dtcTexts = {"0130 Датчик", "0130 Цепь"};
  harness.Decode(1602, PayloadBuilder({0x59, 0x02, 0xAF, 0x01, 0x30, 0x00, 0x60}).Build());
  EXPECT_EQ(harness.display.shownCodes,
            (std::vector<std::string>{"SA : 0130 Датчик", "SA : 0130 Цепь"}));
  // Both records carry a status of E0, which would print letters, but their codes 0000 and AAAA
  // are skipped. Nothing remains, and for this type the earlier list has to vanish without a
  // replacement line. Staging and shown lists are checked separately, since either could keep old
  // content.
  harness.Decode(
      1602,
      PayloadBuilder({0x59, 0x02, 0xAF, 0x00, 0x00, 0x00, 0xE0, 0xAA, 0xAA, 0x00, 0xE0}).Build());
  EXPECT_TRUE(harness.display.stagingCodes.empty());
  EXPECT_TRUE(harness.display.shownCodes.empty());
  // The old entry is planted so that clearing can be told apart from a list that was empty anyway.
  // With five bytes, two remain after the header; (5 - 3)/4 is 0.5 and rounds to 0 records, so the
  // code 0130 must not be listed.
  harness.display.shownCodes = {"old"};
  harness.Decode(1602, PayloadBuilder({0x59, 0x02, 0xAF, 0x01, 0x30}).Build());  // length 5
  EXPECT_TRUE(harness.display.shownCodes.empty());
}

class RenaultEngineValues : public ::testing::TestWithParam<ValueCase> {};

// Complements the row lists: there the expected value is computed from the formula text, here it
// is a number written down by hand. A mistake in how the notation itself is read would pass the
// first check and fail this one.
TEST_P(RenaultEngineValues, RowHoldsTheFormulaValue) {
  const ValueCase& c = GetParam();
  DecoderHarness harness;
  harness.Decode(c.type, c.answer.Build());
  EXPECT_PRED2(testing::WithinOneUlp, harness.Row(c.row), c.value);
}

// Bytes that a case does not set are zero, and several cases rely on it: row 144 with just b16 =
// 0x80 reads the word 0x8000 and expects -32768. Signed bytes and signed words are covered
// separately because they differ in the negative half: 0xFF as a signed byte is 0 (row 179), while
// 0xFFFF as a signed word is -1 (row 144). Row 138 of type 1604 checks that a full word reaches
// exactly 100.
const std::vector<ValueCase>& ValueCases() {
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
                           // These names carry the row and the input, for instance
                           // Ems3132V2Row179Of80, so a failing case can be found without opening
                           // the table.
                           return std::string(info.param.name);
                         });

// Identifiers that the types do not have must be ignored even when the answer is long. For 1603
// and 1604 the chosen ids A1 and B0 lie directly below and above their range A2 to AF, which
// catches a range test that is off by one. For 1600 and 1601 the ids A2 and A8 exist elsewhere or
// lie just below A9.
TEST(RenaultEngines, UnknownAnswersWriteNothing) {
  struct Case {
    std::int32_t type;
    std::uint8_t id;
  };
  for (const Case& c : {Case{1600, 0xA2}, Case{1601, 0xA8}, Case{1603, 0xA1}, Case{1603, 0xB0},
                        Case{1604, 0xA1}, Case{1604, 0xB0}}) {
    DecoderHarness harness;
    // Forty bytes is longer than the engine answers in the table, so the absence of rows must come
    // from the identifier and cannot be explained by missing data.
    harness.Decode(c.type, Block(c.id, 40).Build());
    harness.Decode(c.type, PayloadBuilder({0x7F, 0x21, 0x12}).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << c.type << " 61 " << std::hex << int(c.id);
    EXPECT_TRUE(harness.ReceivedRows().empty()) << c.type;
  }
}

// Sends the identical 22-byte answer to both first-version types. Type 1600 must stop at row 33
// although the bytes for rows 34-39 are present, and 1601 must go on to 39. This guards the type
// check in case the two share decoding code for AB.
TEST(RenaultEngines, Ems3132LeavesTheEms3134RowsOfAB) {
  DecoderHarness harness;
  harness.Decode(1600, Block(0xAB, 22).Build());
  EXPECT_EQ(harness.WrittenRows(), DecoderHarness::Rows(27, 33));
  harness.Decode(1601, Block(0xAB, 22).Build());
  EXPECT_EQ(harness.WrittenRows(), DecoderHarness::Rows(27, 39));
}

TEST(RenaultEngines, ShortAnswerWritesOnlyTheRowsItCarries) {
  DecoderHarness harness;
  // Twenty bytes end at b19. Rows 0-12 read at most b15, whereas rows 13-17 start at b22, so the
  // cut falls between the two groups. A short answer is thus decoded as far as it goes and not
  // rejected as a whole.
  harness.Decode(1600, Block(0xA9, 20).Build());
  EXPECT_EQ(harness.WrittenRows(), DecoderHarness::Rows(0, 12));
  // Ten bytes end at b9, far before b20, whose top bit is row 427. The comparison is with the
  // Untouched marker and not with 0, because 0 is a legal value for a bit and would not show
  // whether the row was written.
  harness.Decode(1603, Block(0xAF, 10).Build());
  EXPECT_EQ(harness.Row(427), DecoderHarness::Untouched) << "b20 was not carried";
}

// The first-version engines are asked for codes with "17 FF 00": their answers 57 and 58 are
// both listed, and an empty list empties the shown one.
TEST(RenaultEngines, FirstVersionListsAnswers57And58WithoutTheEmptyLine) {
  // Answers 57 and 58 have a record count in b1 and then three bytes for each record: two for the
  // code and one for the status. The status letters come from its top three bits, M for 0x80, S
  // for 0x40 and A for 0x20, so E0 prints MSA and 1F prints none, leaving a line that begins with
  // a space.
  for (std::int32_t type : {1600, 1601}) {
    DecoderHarness harness;
    harness.dtcTexts = {"03A1 Текст"};
    harness.Decode(type, PayloadBuilder({0x57, 0x01, 0x03, 0xA1, 0xE0}).Build());
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{"MSA : 03A1 Текст"}));
    harness.Decode(type, PayloadBuilder({0x57, 0x00}).Build());
    EXPECT_TRUE(harness.display.stagingCodes.empty());
    EXPECT_TRUE(harness.display.shownCodes.empty());
    harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x03, 0xA1, 0x1F}).Build());
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{" : 03A1 Текст"}));
    harness.Decode(type, PayloadBuilder({0x58, 0x00}).Build());
    EXPECT_TRUE(harness.display.shownCodes.empty());
  }
}

// Differs from the first version in two ways: an empty answer 57 puts in a line saying that no
// faults were found, and answer 58 is ignored. The record with code 0000 is listed here as an
// unknown fault. Skipping zero codes applies to the 59 answers in this file, so moving that rule
// into shared code would break this expectation.
TEST(RenaultEngines, SecondVersionListsAnswer57WithTheEmptyLine) {
  for (std::int32_t type : {1603, 1604}) {
    DecoderHarness harness;
    harness.dtcTexts = {"03A1 Текст А", "03A1 Текст Б"};
    harness.Decode(type, PayloadBuilder({0x57, 0x02, 0x03, 0xA1, 0xE0, 0x00, 0x00, 0x1F}).Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"MSA : 03A1 Текст А", "MSA : 03A1 Текст Б",
                                        " : 0000 - Неизвестная ошибка"}));
    harness.Decode(type, PayloadBuilder({0x57, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{" Ошибки не обнаружены"}));
    // Answer 58 contains a valid record for a code that has two texts. The list keeps the line
    // from the previous answer, which shows that the service is not handled at all, as opposed to
    // being handled and found empty.
    harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x03, 0xA1, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{" Ошибки не обнаружены"}))
        << "answer 58 is not theirs";
  }
}

TEST(RenaultEngines, EveryTypeReachesItsDecoder) {
  // A missing registration would make the type unreachable from the program even with a correct
  // decoder, so the lookup is checked by itself. Failures stream the type number because the loop
  // covers five of them.
  for (std::int32_t type : {1600, 1601, 1602, 1603, 1604}) EXPECT_NE(FindEcuDecoder(type), nullptr) << type;
}


// ---------------------------------------------------------------------------------------------
// Automatic gearboxes.
// ---------------------------------------------------------------------------------------------

// The row lists of the gearbox answers, as the decoders are reviewed against them.
constexpr const char* GearboxC1 = R"(
0-9 := b12.2, b14.1, b18.6, b21.3, b12.5, b12.4, b13.0, b17.4, b14.0, b14.4
10-19 := b11.5, b15.2, b15.0, b15.1, b18.1, b18.2, b15.3, b13.2, b11.0, b21.2
20-29 := b21.1, b16.3, b19.0, b19.2, b11.6, b12.0, b18.0, b18.3, b2.7, b21
30-39 := b19.3, b19.4, b11.1, b7.7, b16.5, b16.4, b17.2, b17.3, b17.6, b11.2
40-49 := b3.7, b4.7, b9.7, b10.7, b5.7, b6.7, b8.7, b19, b11, b12
50-59 := b13, b14, b15, b16, b17, b18, b16.6, b14.6, b20*100/256, b22*100/256
60-69 := b23*100/256, b16.2, b18.7, b16.0, b13.4, b14.5, b2.7, (b2>>3)&0x0F, b17.5, b11.3
70-79 := b21.0, b11.4, b15.4, b16.1, b24*0.1, b12.3, b13.7, b13.6, b17.0, b14.2
80-89 := b15.5, b18.4, b16.7, b15.6, b17.7, b12.1, b15.7, b13.5, b13.1, b14.7
90-99 := b13.3, b14.3, b17.1, b11.7, b12.7, b12.6, b21.7, b18.5, b25.7, b26
100-101 := b27, b28:b29
)";
// Bit b2.7 is listed twice, as rows 110 and 115, and the field (b2>>3)&0x0F in row 116 covers bits
// 3 to 6 of the same byte, so the bit and the field do not overlap. Row 121 subtracts 50 and may
// be negative: b6 = 0 gives -50. Row 117 scales by 32, with a top value of 8160.
constexpr const char* GearboxCC = R"(
102-109 := b12.7, b13.7, b16.7, b17.7, b7.6, b7.7, b8.7, b9.7
110-119 := b2.7, b7.1, b7, b5*100/256, b7.4, b2.7, (b2>>3)&0x0F, b3*32, b7.0, b7.3
120-122 := b7.5, b6-50, b4*32
)";
// The largest gearbox list, 237 rows from b2 to b37. Many rows come in pairs whose bytes lie ten
// apart, such as row 133 for b8.2 and row 134 for b18.2, but the pattern breaks in places, so rows
// cannot be generated from it. Rows 339-342 are b32.1, b32.0, b32.1, b32.0, a repeat that a
// separate test covers. Row 349 is the one that needs the last byte, b37.
constexpr const char* GearboxC2 = R"(
123-129 := b16.6, b26.6, b7.3, b17.3, b9.7, b19.7, b15.4
130-139 := b25.4, b15.3, b25.3, b8.2, b18.2, b8.6, b18.6, b12.6, b22.6, b12.7
140-149 := b22.7, b14.1, b24.1, b14.6, b24.6, b12.0, b22.0, b12.1, b22.1, b12.2
150-159 := b22.2, b12.3, b22.3, b12.4, b22.4, b12.5, b22.5, b8.5, b18.5, b8.4
160-169 := b18.4, b8.7, b18.7, b11.6, b21.6, b11.7, b21.7, b14.2, b24.2, b14.7
170-179 := b24.7, b11.0, b21.0, b11.1, b21.1, b11.2, b21.2, b11.3, b21.3, b11.4
180-189 := b21.4, b11.5, b21.5, b7.5, b17.5, b7.4, b17.4, b16.3, b26.3, b16.4
190-199 := b26.4, b7, b17, b13.4, b23.4, b13.3, b23.3, b15.2, b25.2, b16.0
200-209 := b26.0, b9.3, b19.3, b7.0, b17.0, b13.6, b23.6, b9.1, b19.1, b9.0
210-219 := b19.0, b27.6, b28.6, b27.7, b28.7, b9.2, b19.2, b9, b19, b13.0
220-229 := b23.0, b15.0, b25.0, b14.3, b24.3, b7.7, b17.7, b14.4, b24.4, b7.6
230-239 := b17.6, b15.1, b25.1, b10.7, b20.7, b10.0, b20.0, b2.7, b7.2, b14
240-249 := b24, b17.2, b10.3, b20.3, b10.2, b20.2, b10.4, b20.4, b10.1, b20.1
250-259 := b10, b20, b13.2, b23.2, b16.1, b26.1, b16.2, b26.2, b16.5, b26.5
260-269 := b14.0, b24.0, b6, b3*100/256, b9.6, b19.6, b13.1, b23.1, b2.7, (b2>>3)&0x0F
270-279 := b5*32, b9.5, b19.5, b16, b26, b8, b18, b11, b21, b12
280-289 := b22, b13.5, b23.5, b9.4, b19.4, b13, b23, b14.5, b24.5, b15.5
290-299 := b25.5, b15.6, b25.6, b10.6, b20.6, b10.5, b20.5, b4*32, b15.7, b25.7
300-309 := b15, b25, b27.4, b27.3, b27.5, b27.2, b28.2, b28.3, b28.4, b28.5
310-319 := b30, b30.6, b30.5, b30.4, b30.3, b30.2, b30.1, b30.0, b29, b29.7
320-329 := b29.6, b29.4, b29.3, b29.2, b29.1, b29.0, b29.5, b27, b28, b18.3
330-339 := b8.3, b31, b31.3, b31.2, b31.1, b31.0, b32, b32.3, b32.2, b32.1
340-349 := b32.0, b32.1, b32.0, b33, b33.2, b34, b34.2, b33.3, b34.3, b37
350-359 := b35, b36, b33.7, b34.7, b35.0, b36.0, b8.0, b8.1, b18.1, b18.0
)";
// Rows 369 and 370 use *2 - 100, giving -100 at 0 and 410 at 255, while rows 382 and 383 subtract
// 50, giving -50 to 205. Bit b3.7 is both row 374 and row 396, and b2.7 is both row 373 and row
// 380. Row 397 takes the four bits just below b3.7.
constexpr const char* GearboxC3 = R"(
360-369 := b5.7, b5.6, b12.1, b12.2, b12.3, b5.5, b5.2, b5.3, b5.4, b15*2-100
370-379 := b14*2-100, b5, b12, b2.7, b3.7, b10, b4, b13*100/256, b11*100/256, b6*0.05
380-389 := b2.7, (b2>>3)&0x0F, b8-50, b16-50, b7*19.6, b9*19.6, b12.0, b10.7, b10.4, b10.2
390-399 := b10.1, b10.0, b17, b18, b19, b20, b3.7, (b3>>3)&0x0F, b21*19.6, b22*19.6
)";
// Fields of b11 overlap: row 419 takes bits 3 to 6 and row 420 takes bits 5 and 6. With b11 = 0xE0
// the shift by five leaves 7 and the mask cuts it to 3, dropping bit 7, which has its own row 406.
// Rows 427 and 428 double a word before dividing by 1000, so 0x01F4, 500, gives 1.0.
constexpr const char* GearboxC4 = R"(
400-409 := b11, b4, b25, b4.7, b13, b4.6, b11.7, b2.7, b4.0, b4.1
410-419 := b4.2, b4.3, b4.4, b4.5, b3, b5, b26, b14, b12, (b11>>3)&0x0F
420-429 := (b11>>5)&0x03, b6*0.1, b24, b2.7, (b2>>3)&0x0F, b23-50, b22-50, (b9:b10)*2/1000, (b7:b8)*2/1000, b15
430-439 := b16, b17, b18, b19, b20, b21, b3.7, b3.6, b3.5, b3.4
440-449 := b3.3, b3.1, b3.0, b5.6, b5.4, b5.2, b5.1, b26.7, b26.6, b26.5
450-454 := b26.4, b26.3, b26.2, b26.1, b26.0
)";
// Row 481 is a two-bit field next to bits that have rows of their own: b26 = 0x06 sets bits 1 and
// 2 and gives 3, while rows 475 and 480 for bits 3 and 4 stay out of it. Rows 502 and 503 divide
// by 255 and run from 0 to 1, unlike the percentages in rows 487 and 488, which use 100/256 and
// end just below 100.
constexpr const char* GearboxC5 = R"(
455-459 := b15.0, b26.6, b27, b25.7, b25.6
460-469 := b26.5, b13, b9*2-100, b8*2-100, b15.1, b15.2, b14.1, b2.7, b3.7, b23
470-479 := b24, b26, b25, b15, b14, b25.3, b25.2, b26.7, b15.5, b14.0
480-489 := b26.4, (b26>>1)&0x03, b25.1, b25.0, b14.3, b26.3, b4, b11*100/256, b10*100/256, b25.4
490-499 := b16*0.1, b18*0.05, b14.2, b12, b15.3, b2.7, (b2>>3)&0x0F, b5*32, b6*32, b25.5
500-508 := b21-50, b22-50, b20/255, b19/255, b7*32, b14.7, b3.7, (b3>>3)&0x0F, b17*0.05
)";
// Byte b20 is whole in row 525 and bit by bit in rows 555-562, from bit 7 down to bit 0. A value
// of 0x81 gives 129 there and 1 in rows 555 and 562. Rows 551-553 are words in eighths, so 0xFFFF
// is 8191.875. The CAN unit borrows this list just up to row 554.
constexpr const char* GearboxC6 = R"(
509 := b18.3
510-519 := b17, b7, b12, b18.5, b24, b24.1, b24.0, b24.4, b24.6, b24.7
520-529 := b21, b23*2, b2.7, b18, b19, b20, b3*100/256, b19.5, b2.7, (b2>>3)&0x0F
530-539 := b19.4, b6*32, b18.6, b18.7, b19.0, b11*32, b10*32, b18.0, b19.6, b18.1
540-549 := b18.2, b16*32, b18.4, b15*32, b19.1, b19.2, b19.3, b19.7, b24.2, b24.3
550-559 := b22, (b4:b5)*0.125, (b8:b9)*0.125, (b13:b14)*0.125, b24.5, b20.7, b20.6, b20.5, b20.4, b20.3
560-569 := b20.2, b20.1, b20.0, b22.7, b22.6, b22.5, b22.4, b22.3, b22.2, b22.0
)";
// Row 572 applies two factors in a row, half and then a twentieth: 255*0.5/20 is 6.375. The
// percentages in rows 583 and 584 divide by 256, so a full byte gives 99.609375 and never 100.
// Bytes b17 and b18 are fractions of 255 in rows 598 and 599.
constexpr const char* GearboxC7 = R"(
570-579 := b11, b7*2, b6*0.5/20, b21.4, b2.7, b20, b21, b22, b21.5, b26
580-589 := b15, b21.1, b21.2, b8*100/256, b9*100/256, b12*0.1, b14*0.1, b13*0.05, b10, b24*8
590-599 := b23, b2.7, (b2>>3)&0x0F, b3*32, b21.6, b4*32, b25, b19-50, b17/255, b18/255
600-601 := b5*32, b16*2-100
)";
// Row 642 takes bits 3 and 4 of b9, so 0xFF gives 3. Row 644 is a word in hundredths: 0x1234 is
// 4660 and gives 46.6. The words of rows 636 and 637 are listed with the later one first, b23:b24
// before b21:b22.
constexpr const char* GearboxC8 = R"(
602-609 := b6.5, b8.5, b8.3, b8.4, b7.6, b6.1, b20*2-100, b18*2-100
610-619 := b19*2-100, b9.5, b7.5, b5.1, b7.7, b7.0, b2.7, b7, b6, b5
620-629 := b8, b9, b8.0, b6.3, b6.2, b7.4, b7.3, b11*100/256, b5.2, b2.7
630-639 := (b2>>3)&0x0F, b7.1, b7.2, b5.3, b9.4, b17-50, (b23:b24)*0.125, (b21:b22)*0.125, b14*32, b3
640-647 := b4, b8.1, (b9>>3)&0x03, b9.1, (b12:b13)*0.01, (b15:b16)*0.125, b5.0, b6.7
)";
// Byte b4 is whole in row 648, its top bit is row 651, and the fields in rows 660 and 662 overlap.
// With b4 = 0x60 row 660 is (0x60>>3)&0x0F = 12 and row 662 is 3, so the two are different views
// of the same bits and neither can be derived from the mask of the other.
constexpr const char* GearboxC9 = R"(
648-649 := b4, b9*2
650-659 := b24, b4.7, b2.7, b3.7, b17, b18, b23, b21, b25, b5
660-669 := (b4>>3)&0x0F, b10*100/256, (b4>>5)&0x03, b12*0.1, b13*0.05, b11, b19, b22, b2.7, (b2>>3)&0x0F
670-678 := b6*32, b7*32, b20, b15/255, b16/255, b8*32, b14*2-100, b3.7, (b3>>3)&0x0F
)";
// The order is b2, b4, b3, not ascending. With bytes 1, 2, 3 the rows 679, 680, 681 hold 1, 3, 2,
// and the value cases use exactly these inputs to catch a swap.
constexpr const char* GearboxCA = R"(
679-681 := b2, b4, b3
)";
constexpr const char* GearboxCB = R"(
682 := b2.7
)";
// Answers of the CAN unit, type 1631, which numbers its rows from 0 again. Here the three bytes
// are in reverse: row 0 is b4 and row 2 is b2, a different order from the otherwise similar CA
// list.
constexpr const char* GearboxCanAC = R"(
0-2 := b4, b3, b2
)";
constexpr const char* GearboxCanAD = R"(
3 := b2.7
)";
// Rows 8-24 borrow the expressions of CC rows 106-122, so row 8 is b7.6 and row 24 is b4*32. The
// borrowed bytes keep their positions. The first line has its own order, with b17.7 before b16.7,
// although the CC list has them the other way round, which is why those rows are written out.
constexpr const char* GearboxCanA9 = R"(
4-7 := b12.7, b13.7, b17.7, b16.7
8-24 := CC rows 106-122
25-27 := b18:b19, b10:b11, b14:b15
)";
// Pieced together from runs of the C2 list with gaps: rows 127 and 128 of that list, for example,
// are left out between the first two runs. The lines in between give their own expressions. A
// target range and its source range must be equally long: 36-103 and 135-202 are both 68 rows.
constexpr const char* GearboxCanA1 = R"(
28-31 := C2 rows 123-126
32-35 := C2 rows 129-132
36-103 := C2 rows 135-202
104-121 := C2 rows 205-222
122-197 := C2 rows 227-302
198-200 := b27.2, b28.2, b28.4
201-219 := C2 rows 310-328
220-229 := b13.7, b23.7, b7.1, b17.1, b31, b32, b31.2, b32.2, b31.3, b32.3
230-237 := b30.7, b33, b34, b37, b33.3, b34.3, b35.0, b36.0
238-241 := C2 rows 350-353
)";
// Takes over 38 rows of the C3 list unchanged, so row 251 is C3 row 369, b15*2 - 100. Two bits of
// b12 come next, and the two values scaled by 19.6 follow them instead of standing directly after
// row 397's counterpart.
constexpr const char* GearboxCanA2 = R"(
242-279 := C3 rows 360-397
280-283 := b12.4, b12.5, b21*19.6, b22*19.6
)";
// Skips the first two C4 rows, replaces them with b11 and b10, and adds b27 whole and as its
// lowest bit. The extra byte makes this answer one longer than C4, 28 against 27.
constexpr const char* GearboxCanA3 = R"(
284-285 := b11, b10
286-338 := C4 rows 402-454
339-340 := b27, b27.0
)";
constexpr const char* GearboxCanA4 = R"(
341-394 := C5 rows 455-508
)";
// Stops at C6 row 554, so the bits of b20 and b22 that end the K-line list have no row in the CAN
// unit. Row 441 adds b25, which lengthens the answer to 26 bytes.
constexpr const char* GearboxCanA5 = R"(
395-440 := C6 rows 509-554
441 := b25
)";
constexpr const char* GearboxCanA6 = R"(
442-473 := C7 rows 570-601
)";
// Begins with b5.0, a bit that the C8 list has near its end as row 646; the run taken over stops
// just before it at 645. Row 519 then matches C8 row 647, and row 520 adds b10.
constexpr const char* GearboxCanA7 = R"(
474 := b5.0
475-518 := C8 rows 602-645
519-520 := b6.7, b10
)";
constexpr const char* GearboxCanA8 = R"(
521-551 := C9 rows 648-678
)";
// Built from three runs of C1 with single rows between them. Rows 566 and 643 are given directly
// because the neighbours in C1 do not fit: C1 row 39 and row 98, for instance, are not in any run.
// The bit b2.7 reaches rows 574 and 611 through C1 rows 28 and 66.
constexpr const char* GearboxCanA0 = R"(
552-555 := b12.2, b14.1, b12.5, b12.4
556-565 := C1 rows 7-16
566 := b11.0
567-584 := C1 rows 21-38
585-642 := C1 rows 40-97
643 := b25
644-646 := C1 rows 99-101
)";

// The CAN unit's lists name rows of the K-line lists ("8-24 := CC rows 106-122"): those rows take
// the K-line expressions over the same bytes; every other line gives its own.
RowListOracle GearboxCanList(std::string_view lines) {
  // Names as they appear before the word "rows" in the CAN lists, mapped to the K-line texts. A
  // name that is not here makes the at() call below throw, so a misspelt reference stops the test
  // instead of yielding an empty set of rows.
  static const std::map<std::string, const char*, std::less<>> KLine = {
      {"C1", GearboxC1}, {"CC", GearboxCC}, {"C2", GearboxC2}, {"C3", GearboxC3},
      {"C4", GearboxC4}, {"C5", GearboxC5}, {"C6", GearboxC6}, {"C7", GearboxC7},
      {"C8", GearboxC8}, {"C9", GearboxC9}, {"CA", GearboxCA}, {"CB", GearboxCB}};
  std::map<int, std::string> rows;
  // Collects the result and refuses duplicates. A plain assignment into the map would let a later
  // line silently replace an earlier one, and overlapping ranges in a list would then go
  // unnoticed.
  auto add = [&rows](int row, const std::string& expression) {
    if (!rows.emplace(row, expression).second) {
      throw std::runtime_error("row " + std::to_string(row) + " listed twice");
    }
  };
  std::size_t start = 0;
  while (start < lines.size()) {
    std::size_t end = lines.find('\n', start);
    // The last line may lack a line break. Taking the end of the text in that case keeps the line,
    // and start then moves past the size, which ends the loop.
    if (end == std::string_view::npos) end = lines.size();
    const std::string line(lines.substr(start, end - start));
    start = end + 1;
    const std::size_t assign = line.find(" := ");
    // Skips the empty first line that comes from the line break after the opening of the raw
    // string, and anything else without an assignment.
    if (assign == std::string::npos) continue;
    const std::string body = line.substr(assign + 4);
    const std::size_t named = body.find(" rows ");
    if (named == std::string::npos) {
      // A line with its own expressions goes through the same parser as the K-line lists, so the
      // notation with ranges and bit spans means the same in both kinds of line.
      const RowListOracle own(line);
      for (const auto& [row, expression] : own.Rows()) add(row, expression);
      continue;
    }
    // std::stoi stops at the first character that is not part of a number, so "8-24" gives 8. The
    // upper end on the left is not read; how many rows are produced follows from the source range
    // on the right.
    const int first = std::stoi(line.substr(0, assign));
    const std::string range = body.substr(named + 6);
    const int from = std::stoi(range);
    // Takes the number after the dash. Without a dash, find returns npos and adding 1 wraps to 0,
    // so the whole text is parsed again and the range is a single row.
    const int to = std::stoi(range.substr(range.find('-') + 1));
    const RowListOracle source(KLine.at(body.substr(0, named)));
    // Shifts the numbers and leaves the expressions alone: for "8-24 := CC rows 106-122", source
    // row 122 goes to 8 + 122 - 106 = 24. A source row that the K-line list lacks makes at()
    // throw.
    for (int row = from; row <= to; ++row) add(first + row - from, source.Rows().at(row));
  }
  return RowListOracle(std::move(rows), testing::SignedNotation{});
}

// Like the engine entry, but with a pointer for the rows, since no gearbox list is joined at run
// time. For type 1631 the text may contain references and has to be expanded before use, so it
// should be read through GearboxList.
struct GearboxAnswer {
  const char* name;
  std::int32_t type;
  std::uint8_t id;
  std::size_t length;  // the answer's bytes, up to the highest byte the list reads
  const char* rows;
};

// Makes GoogleTest print the readable name for a parameter. The other fields follow from the name
// through the table, so they are not repeated.
void PrintTo(const GearboxAnswer& c, std::ostream* out) { *out << c.name; }

// Twelve answers for each of the two types. The length is one more than the highest byte in the
// list, for example 38 for C2 because of b37, and the short-answer test depends on this being
// exact: it removes one byte and expects at least one row to disappear.
const std::vector<GearboxAnswer>& GearboxAnswers() {
  static const std::vector<GearboxAnswer> answers = {
      {"GearboxC1", 1630, 0xC1, 30, GearboxC1},
      {"GearboxCC", 1630, 0xCC, 18, GearboxCC},
      {"GearboxC2", 1630, 0xC2, 38, GearboxC2},
      {"GearboxC3", 1630, 0xC3, 23, GearboxC3},
      {"GearboxC4", 1630, 0xC4, 27, GearboxC4},
      {"GearboxC5", 1630, 0xC5, 28, GearboxC5},
      {"GearboxC6", 1630, 0xC6, 25, GearboxC6},
      {"GearboxC7", 1630, 0xC7, 27, GearboxC7},
      {"GearboxC8", 1630, 0xC8, 25, GearboxC8},
      {"GearboxC9", 1630, 0xC9, 26, GearboxC9},
      {"GearboxCA", 1630, 0xCA, 5, GearboxCA},
      {"GearboxCB", 1630, 0xCB, 3, GearboxCB},
      {"GearboxCanAC", 1631, 0xAC, 5, GearboxCanAC},
      {"GearboxCanAD", 1631, 0xAD, 3, GearboxCanAD},
      {"GearboxCanA9", 1631, 0xA9, 20, GearboxCanA9},
      {"GearboxCanA1", 1631, 0xA1, 38, GearboxCanA1},
      {"GearboxCanA2", 1631, 0xA2, 23, GearboxCanA2},
      {"GearboxCanA3", 1631, 0xA3, 28, GearboxCanA3},
      {"GearboxCanA4", 1631, 0xA4, 28, GearboxCanA4},
      {"GearboxCanA5", 1631, 0xA5, 26, GearboxCanA5},
      {"GearboxCanA6", 1631, 0xA6, 27, GearboxCanA6},
      {"GearboxCanA7", 1631, 0xA7, 25, GearboxCanA7},
      {"GearboxCanA8", 1631, 0xA8, 26, GearboxCanA8},
      {"GearboxCanA0", 1631, 0xA0, 30, GearboxCanA0},
  };
  return answers;
}

RowListOracle GearboxList(const GearboxAnswer& c) {
  // The expansion is needed for the CAN type alone. K-line texts hold no references and go
  // straight to the parser.
  return c.type == 1631 ? GearboxCanList(c.rows) : RowListOracle(c.rows);
}

class RenaultGearboxRows : public ::testing::TestWithParam<GearboxAnswer> {};

// Each answer writes exactly the rows its list gives, with the list's values.
TEST_P(RenaultGearboxRows, AnswerWritesItsListedRows) {
  const GearboxAnswer& c = GetParam();
  testing::ExpectRowsAsListed(c.type, {0x61, c.id}, c.length, GearboxList(c));
}

// One byte short, the rows that read the last byte keep their values and the others are written.
TEST_P(RenaultGearboxRows, ShortAnswerWritesOnlyTheRowsItCarries) {
  // Uses the list itself to predict which rows survive. A row whose expression names the removed
  // byte must stay unwritten, even if its other byte is present, as with b28:b29 in a 29-byte C1
  // answer. The remaining rows must still be written, so the decoder has to test the length row by
  // row.
  const GearboxAnswer& c = GetParam();
  const RowListOracle list = GearboxList(c);
  DecoderHarness harness;
  harness.Decode(c.type, Block(c.id, c.length - 1).Build());
  const std::set<std::size_t> written = harness.WrittenRows();
  // The name of the removed byte in list notation, b29 for a 30-byte answer. The text search works
  // because the gearbox lists write both halves of a word with their own b, as in b28:b29.
  const std::string last = "b" + std::to_string(c.length - 1);
  std::size_t kept = 0;
  for (const auto& [row, expression] : list.Rows()) {
    // Whether the expression names byte length - 1 (and not a longer number starting with it).
    bool readsLast = false;
    // Looks at each occurrence in turn, since the first hit may be part of a longer number: with
    // last = "b2", the text "b27" contains it but reads another byte. Only a hit followed by a
    // non-digit or the end of the expression counts.
    for (std::size_t at = expression.find(last); at != std::string::npos;
         at = expression.find(last, at + 1)) {
      const std::size_t after = at + last.size();
      if (after == expression.size() ||
          !std::isdigit(static_cast<unsigned char>(expression[after]))) {
        readsLast = true;
      }
    }
    EXPECT_EQ(written.count(static_cast<std::size_t>(row)), readsLast ? 0u : 1u)
        << "row " << row << " := " << expression;
    if (readsLast) ++kept;
  }
  // Guards the table: if an entry's length were larger than its list needs, no row would name the
  // removed byte and the test would prove nothing.
  EXPECT_GT(kept, 0u);
  // Closes the gap left by the loop, which checks listed rows only. If the decoder wrote an extra
  // row that is not in the list, the sum would exceed the list's size.
  EXPECT_EQ(written.size() + kept, list.Rows().size());
}

INSTANTIATE_TEST_SUITE_P(Lists, RenaultGearboxRows, ::testing::ValuesIn(GearboxAnswers()),
                         [](const ::testing::TestParamInfo<GearboxAnswer>& info) {
                           return std::string(info.param.name);
                         });

// The twelve answers of each unit write every catalogue row, each row from exactly one answer.
TEST(RenaultGearboxes, EveryRowFromExactlyOneAnswer) {
  // The expected number of rows for a type. Rows run from 0, so 683 means that row 682 is the
  // last.
  struct Unit {
    std::int32_t type;
    std::size_t rows;
  };
  for (const Unit& unit : {Unit{1630, 683}, Unit{1631, 647}}) {
    std::map<std::size_t, int> answersPerRow;
    for (const GearboxAnswer& c : GearboxAnswers()) {
      if (c.type != unit.type) continue;
      DecoderHarness harness;
      // A new harness for each answer with the full length from the table, so that a row is
      // counted for exactly the answer that wrote it.
      harness.Decode(c.type, Block(c.id, c.length).Build());
      for (std::size_t row : harness.WrittenRows()) ++answersPerRow[row];
    }
    // An ASSERT, because the next lines dereference begin() and rbegin(), which is undefined for
    // an empty map. The size, the smallest row 0 and the largest row N - 1 together prove that
    // there are no gaps, since the keys are distinct.
    ASSERT_EQ(answersPerRow.size(), unit.rows) << unit.type;
    EXPECT_EQ(answersPerRow.begin()->first, 0u) << unit.type;
    EXPECT_EQ(answersPerRow.rbegin()->first, unit.rows - 1) << unit.type;
    for (const auto& [row, count] : answersPerRow) {
      EXPECT_EQ(count, 1) << unit.type << " row " << row;
    }
  }
}

// Inputs are chosen to separate similar readings. Words use unequal halves, 0x12 and 0x34, so that
// a swap of high and low would give 13330 instead of 4660. Fields are fed 0xFF to show the mask:
// row 269 is 15 and not 31, because bit 7 belongs to rows 237 and 268. The CAN cases check
// borrowed rows through their new numbers, for example row 24 with CC row 122's formula.
const std::vector<ValueCase>& GearboxValueCases() {
  static const std::vector<ValueCase> cases = {
      {"Gearbox101WordHighFirst", 1630, Block(0xC1, 30).Set(28, 0x12).Set(29, 0x34), 101, 4660.0f},
      {"Gearbox40BitSevenAsOne", 1630, Block(0xC1, 30).Set(3, 0x80), 40, 1.0f},
      {"Gearbox58Percent", 1630, Block(0xC1, 30).Set(20, 0xFF), 58,
       static_cast<float>(255 * 100 / 256.0L)},
      {"Gearbox67Field", 1630, Block(0xC1, 30).Set(2, 0x78), 67, 15.0f},
      {"Gearbox74Tenth", 1630, Block(0xC1, 30).Set(24, 0xFF), 74, static_cast<float>(255 * 0.1L)},
      {"Gearbox121Less50", 1630, Block(0xCC, 18).Set(6, 0x00), 121, -50.0f},
      {"Gearbox117Times32", 1630, Block(0xCC, 18).Set(3, 0xFF), 117, 8160.0f},
      {"Gearbox237BitOfFF", 1630, Block(0xC2, 38).Set(2, 0xFF), 237, 1.0f},
      {"Gearbox268BitOfFF", 1630, Block(0xC2, 38).Set(2, 0xFF), 268, 1.0f},
      {"Gearbox269FieldOfFF", 1630, Block(0xC2, 38).Set(2, 0xFF), 269, 15.0f},
      {"Gearbox349LastByte", 1630, Block(0xC2, 38).Set(37, 0xAB), 349, 171.0f},
      {"Gearbox369Lowest", 1630, Block(0xC3, 23).Set(15, 0x00), 369, -100.0f},
      {"Gearbox369Highest", 1630, Block(0xC3, 23).Set(15, 0xFF), 369, 410.0f},
      {"Gearbox382Lowest", 1630, Block(0xC3, 23).Set(8, 0x00), 382, -50.0f},
      {"Gearbox382Highest", 1630, Block(0xC3, 23).Set(8, 0xFF), 382, 205.0f},
      {"Gearbox384Times19_6", 1630, Block(0xC3, 23).Set(7, 0xFF), 384,
       static_cast<float>(255 * 19.6L)},
      {"Gearbox420TwoBitField", 1630, Block(0xC4, 27).Set(11, 0xE0), 420, 3.0f},
      {"Gearbox419FourBitField", 1630, Block(0xC4, 27).Set(11, 0xFF), 419, 15.0f},
      {"Gearbox427WordTwiceOver1000", 1630, Block(0xC4, 27).Set(9, 0x01).Set(10, 0xF4), 427, 1.0f},
      {"Gearbox427Highest", 1630, Block(0xC4, 27).Set(9, 0xFF).Set(10, 0xFF), 427,
       static_cast<float>(65535 * 2 / 1000.0L)},
      {"Gearbox481FieldOf26", 1630, Block(0xC5, 28).Set(26, 0x06), 481, 3.0f},
      {"Gearbox502OverFF", 1630, Block(0xC5, 28).Set(20, 0x80), 502,
       static_cast<float>(128 / 255.0L)},
      {"Gearbox551WordEighth", 1630, Block(0xC6, 25).Set(4, 0xFF).Set(5, 0xFF), 551,
       static_cast<float>(65535 * 0.125L)},
      {"Gearbox572HalfOver20", 1630, Block(0xC7, 27).Set(6, 0xFF), 572,
       static_cast<float>(255 * 0.5L / 20)},
      {"Gearbox589Times8", 1630, Block(0xC7, 27).Set(24, 0xFF), 589, 2040.0f},
      {"Gearbox642FieldOf9", 1630, Block(0xC8, 25).Set(9, 0xFF), 642, 3.0f},
      {"Gearbox644WordHundredth", 1630, Block(0xC8, 25).Set(12, 0x12).Set(13, 0x34), 644,
       static_cast<float>(4660 * 0.01L)},
      {"Gearbox662FieldOf4", 1630, Block(0xC9, 26).Set(4, 0x60), 662, 3.0f},
      {"Gearbox679FromB2", 1630, Block(0xCA, 5).Set(2, 1).Set(3, 2).Set(4, 3), 679, 1.0f},
      {"Gearbox680FromB4", 1630, Block(0xCA, 5).Set(2, 1).Set(3, 2).Set(4, 3), 680, 3.0f},
      {"Gearbox681FromB3", 1630, Block(0xCA, 5).Set(2, 1).Set(3, 2).Set(4, 3), 681, 2.0f},
      {"Gearbox682Bit", 1630, Block(0xCB, 3).Set(2, 0x80), 682, 1.0f},
      {"GearboxCan0FromB4", 1631, Block(0xAC, 5).Set(2, 1).Set(3, 2).Set(4, 3), 0, 3.0f},
      {"GearboxCan1FromB3", 1631, Block(0xAC, 5).Set(2, 1).Set(3, 2).Set(4, 3), 1, 2.0f},
      {"GearboxCan2FromB2", 1631, Block(0xAC, 5).Set(2, 1).Set(3, 2).Set(4, 3), 2, 1.0f},
      {"GearboxCan3Bit", 1631, Block(0xAD, 3).Set(2, 0xFF), 3, 1.0f},
      {"GearboxCan25Word", 1631, Block(0xA9, 20).Set(18, 0x01).Set(19, 0x02), 25, 258.0f},
      {"GearboxCan24TakesCCRow122", 1631, Block(0xA9, 20).Set(4, 0xFF), 24, 8160.0f},
      {"GearboxCan233LastByte", 1631, Block(0xA1, 38).Set(37, 0xAB), 233, 171.0f},
      {"GearboxCan251TakesC3Row369", 1631, Block(0xA2, 23).Set(15, 0x00), 251, -100.0f},
      {"GearboxCan311TakesC4Row427", 1631, Block(0xA3, 28).Set(9, 0x01).Set(10, 0xF4), 311,
       1.0f},
      {"GearboxCan340Bit", 1631, Block(0xA3, 28).Set(27, 0x01), 340, 1.0f},
      {"GearboxCan646WordHighFirst", 1631, Block(0xA0, 30).Set(28, 0x12).Set(29, 0x34), 646,
       4660.0f},
  };
  return cases;
}

class RenaultGearboxValues : public ::testing::TestWithParam<ValueCase> {};

// The same check as for the engines, in a suite of its own so that a failure points to the gearbox
// decoders by name.
TEST_P(RenaultGearboxValues, RowHoldsTheFormulaValue) {
  const ValueCase& c = GetParam();
  DecoderHarness harness;
  harness.Decode(c.type, c.answer.Build());
  EXPECT_PRED2(testing::WithinOneUlp, harness.Row(c.row), c.value);
}

INSTANTIATE_TEST_SUITE_P(Values, RenaultGearboxValues, ::testing::ValuesIn(GearboxValueCases()),
                         [](const ::testing::TestParamInfo<ValueCase>& info) {
                           return std::string(info.param.name);
                         });

// Repeated values are written to both of their rows.
TEST(RenaultGearboxes, RepeatedValuesFillBothRows) {
  // Each case sets one byte to 0xFF and names the rows that hold a bit of it. The value 1 is
  // compared exactly, since a bit gives 0 or 1 with no rounding.
  struct Case {
    std::int32_t type;
    std::uint8_t id;
    std::size_t length;
    std::size_t byte;
    std::vector<std::size_t> rows;
  };
  // The CAN rows follow from the borrowed ranges: C2 rows 237 and 268 become 122 + 10 = 132 and
  // 122 + 41 = 163. The entry for byte 32 has four rows, because b32.1 and b32.0 are both listed
  // twice.
  const std::vector<Case> cases = {
      {1630, 0xC1, 30, 2, {28, 66}},   {1630, 0xCC, 18, 2, {110, 115}},
      {1630, 0xC2, 38, 2, {237, 268}}, {1630, 0xC2, 38, 32, {339, 340, 341, 342}},
      {1630, 0xC3, 23, 3, {374, 396}}, {1631, 0xA9, 20, 2, {12, 17}},
      {1631, 0xA1, 38, 2, {132, 163}}, {1631, 0xA0, 30, 2, {574, 611}},
  };
  for (const Case& c : cases) {
    DecoderHarness harness;
    harness.Decode(c.type, Block(c.id, c.length).Set(c.byte, 0xFF).Build());
    for (std::size_t row : c.rows) {
      EXPECT_EQ(harness.Row(row), 1.0f) << c.type << " 61 " << std::hex << int(c.id) << std::dec
                                        << " row " << row;
    }
  }
}

TEST(RenaultGearboxes, OtherAnswersWriteNothing) {
  struct Case {
    std::int32_t type;
    std::uint8_t id;
  };
  // Three kinds of foreign identifier: just outside the K-line range on both sides (C0 and CD),
  // between the CAN ids (AA and AB), and the other unit's ids (A1 for 1630, C1 for 1631). The last
  // kind matters most, since the two units share many expressions and a mix-up would give
  // plausible values.
  for (const Case& c : {Case{1630, 0xC0}, Case{1630, 0xCD}, Case{1630, 0xA1}, Case{1631, 0xAA},
                        Case{1631, 0xAB}, Case{1631, 0xC1}}) {
    DecoderHarness harness;
    harness.Decode(c.type, Block(c.id, 40).Build());
    harness.Decode(c.type, PayloadBuilder({0x7F, 0x21, 0x12}).Build());
    // The byte C1 stands where a gearbox identifier would be, but the service is 62. The decoder
    // must look at b0 as well as b1.
    harness.Decode(c.type, PayloadBuilder({0x62, 0xC1, 0x00, 0xFF}).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << c.type << " 61 " << std::hex << int(c.id);
    EXPECT_TRUE(harness.ReceivedRows().empty()) << c.type;
  }
}

TEST(RenaultGearboxes, NoRowIsFlaggedReceived) {
  // Written and received are separate states in the harness. The gearbox decoders set values
  // without marking rows as received, unlike the airbag unit and the second and third climate
  // versions tested further down, so this is a fixed difference between units.
  for (const GearboxAnswer& c : GearboxAnswers()) {
    DecoderHarness harness;
    harness.Decode(c.type, Block(c.id, c.length).Build());
    EXPECT_TRUE(harness.ReceivedRows().empty()) << c.name;
  }
}

// Answer 57 is listed with the empty-list line; a negative answer changes no list.
TEST(RenaultGearboxes, Answer57ListsCodesWithTheEmptyLine) {
  for (std::int32_t type : {1630, 1631}) {
    DecoderHarness harness;
    harness.dtcTexts = {"0700 Датчик", "0700 Цепь"};
    // Two records: 0700 with status 80 matches two texts and gives two lines with M, and 0701 with
    // status 1F matches none and gives one line without letters. Lines keep the order of the
    // records, and within a record the order of the texts.
    harness.Decode(type, PayloadBuilder({0x57, 0x02, 0x07, 0x00, 0x80, 0x07, 0x01, 0x1F}).Build());
    const std::vector<std::string> codes = {"M : 0700 Датчик", "M : 0700 Цепь",
                                            " : 0701 - Неизвестная ошибка"};
    EXPECT_EQ(harness.display.shownCodes, codes) << type;
    // A refusal of the request must not wipe a list that is already on the screen. Staging and
    // shown lists are both compared, because clearing just the staging list would surface later.
    harness.Decode(type, PayloadBuilder({0x7F, 0x17, 0x12}).Build());
    EXPECT_EQ(harness.display.shownCodes, codes) << type;
    EXPECT_EQ(harness.display.stagingCodes, codes) << type;
    harness.Decode(type, PayloadBuilder({0x57, 0x00}).Build());
    const std::vector<std::string> empty = {" Ошибки не обнаружены"};
    EXPECT_EQ(harness.display.stagingCodes, empty) << type;
    EXPECT_EQ(harness.display.shownCodes, empty) << type;
    EXPECT_TRUE(harness.WrittenRows().empty()) << type;
  }
}

TEST(RenaultGearboxes, BothTypesReachTheirDecoders) {
  // ASSERT is used here since the lines below read a member through the pointer, and a null one
  // would crash the test run. The names then show that the two types are not mapped to each
  // other's decoder, which a mere check for null would miss.
  ASSERT_NE(FindEcuDecoder(1630), nullptr);
  ASSERT_NE(FindEcuDecoder(1631), nullptr);
  EXPECT_EQ(FindEcuDecoder(1630)->name, "DecodeRenaultAutoGearbox");
  EXPECT_EQ(FindEcuDecoder(1631)->name, "DecodeRenaultAutoGearboxCan");
}


// ---------------------------------------------------------------------------------------------
// Climate control on CAN, v.1, v.2 and v.3.
// ---------------------------------------------------------------------------------------------

// v.1: the data identifiers and the row each writes, as the decoder is reviewed against them.
constexpr ListedIdentifier ClimateV1Identifiers[] = {
    {0x421C, 4, "0 := b3/100"},
    {0x421D, 4, "1 := b3"},
    {0x421A, 4, "2 := b3"},
    {0x402B, 4, "3 := b3.7"},
    {0x4030, 4, "4 := b3.7"},
    {0x40B8, 4, "5 := b3.7"},
    {0x40B7, 4, "6 := b3.7"},
    {0x421B, 4, "7 := b3.7"},
    {0x434A, 4, "8 := b3"},
    {0x402A, 4, "9 := b3.7"},
    {0x4019, 4, "10 := b3"},
    {0x4219, 4, "11 := b3"},
    {0x421E, 4, "12 := b3"},
    {0x421F, 4, "13 := b3"},
    {0x4220, 4, "14 := b3"},
    {0x4221, 4, "15 := b3"},
    {0x4222, 4, "16 := b3"},
    {0x4223, 4, "17 := b3"},
    {0x4224, 4, "18 := b3"},
    {0x4225, 4, "19 := b3"},
    {0x4226, 4, "20 := b3"},
    {0x4227, 4, "21 := b3"},
    {0x4228, 4, "22 := b3"},
    {0x4229, 4, "23 := b3"},
    {0x422A, 4, "24 := b3"},
    {0x422B, 4, "25 := b3"},
    {0x422C, 4, "26 := b3"},
    {0x422D, 4, "27 := b3"},
    {0x422E, 4, "28 := b3"},
    {0x4200, 4, "29 := b3"},
    {0x4201, 4, "30 := b3"},
    {0x4202, 4, "31 := b3"},
    {0x40BD, 4, "32 := b3"},
    {0x4203, 5, "33 := b3:b4"},
    {0x4204, 4, "34 := b3"},
    {0x4206, 4, "35 := b3"},
    {0x4207, 4, "36 := b3"},
    {0x4208, 4, "37 := b3"},
    {0x4209, 4, "38 := b3"},
    {0x4214, 4, "39 := b3"},
    {0x4305, 4, "40 := b3"},
    {0x4306, 4, "41 := b3"},
    {0x420A, 4, "42 := b3"},
    {0x420B, 4, "43 := b3"},
    {0x420C, 4, "44 := b3"},
    {0x420D, 4, "45 := b3"},
    {0x420E, 4, "46 := b3"},
    {0x4215, 4, "47 := b3"},
    {0x4216, 5, "48 := b3:b4"},
    {0x420F, 5, "49 := b3:b4"},
    {0x4210, 4, "50 := b3"},
    {0x4348, 4, "51 := b3"},
    {0x4211, 4, "52 := b3"},
    {0x4212, 4, "53 := b3"},
    {0x4213, 4, "54 := b3"},
    {0x4217, 4, "55 := b3"},
    {0x4218, 4, "56 := b3"},
    {0x4265, 4, "57 := b3.7"},
    {0x424F, 4, "58 := b3.7"},
    {0x4018, 4, "59 := b3.7"},
    {0x4017, 4, "60 := b3.7"},
    {0x4247, 4, "61 := b3/100"},
    {0x432C, 4, "62 := b3.7"},
    {0x426C, 5, "63 := (b3:b4)/10"},
    {0x426B, 4, "64 := b3*25"},
    {0x434B, 5, "65 := (b3:b4)/100"},
    {0x432D, 4, "66 := b3"},
    {0x4249, 4, "67 := b3*5"},
    {0x432E, 4, "68 := b3.7"},
    {0x432F, 4, "69 := b3"},
    {0x4241, 4, "70 := b3.7"},
    {0x4330, 4, "71 := b3"},
    {0x423F, 4, "72 := b3.7"},
    {0x4240, 4, "73 := b3*5/10"},
    {0x4246, 4, "74 := b3.7"},
    {0x4271, 4, "75 := b3"},
    {0x4268, 4, "76 := b3"},
    {0x4331, 4, "77 := b3"},
    {0x4266, 4, "78 := b3"},
    {0x4263, 4, "79 := b3*100"},
    {0x4270, 4, "80 := b3"},
    {0xF467, 4, "81 := b3 - 40"},
    {0x426D, 4, "82 := b3"},
    {0xF40C, 5, "83 := (b3:b4)*125/1000"},
    {0x426E, 4, "84 := b3"},
    {0x4346, 4, "85 := b3"},
    {0x426F, 4, "86 := b3"},
    {0x400A, 5, "87 := (b3:b4)/10 - 400"},
    {0x4269, 4, "88 := b3 - 40"},
    {0x4347, 5, "89 := (b3:b4)/4 - 200"},
    {0x4231, 4, "90 := b3"},
    {0x423C, 5, "91 := (b3:b4)/10"},
    {0x4009, 5, "92 := (b3:b4)/10 - 400"},
    {0x4232, 4, "93 := b3"},
    {0x423D, 4, "94 := b3*50"},
    {0x400B, 4, "95 := b3*5"},
    {0x4332, 4, "96 := b3"},
    {0x426A, 4, "97 := b3*4/10"},
    {0x4245, 5, "98 := (b3:b4)*5/1000"},
    {0x4343, 4, "99 := b3.7"},
    {0x4341, 4, "100 := b3"},
    {0x4264, 4, "101 := b3"},
    {0x4342, 4, "102 := b3.7"},
    {0x4230, 4, "103 := b3"},
    {0x4244, 5, "104 := (b3:b4)*5/1000"},
    {0x4344, 5, "105 := b3:b4"},
    {0x423B, 4, "106 := b3*5/10"},
    {0x4233, 4, "107 := b3"},
    {0x4272, 4, "108 := b3*50"},
    {0x4333, 4, "109 := b3"},
    {0x4334, 4, "110 := b3.7"},
    {0x4262, 4, "111 := b3"},
    {0x4335, 4, "112 := b3"},
    {0xD001, 4, "113 := b3/10"},
    {0x4267, 4, "114 := b3.7"},
    {0x4336, 4, "115 := b3"},
    {0x424E, 4, "116 := b3"},
    {0x423E, 4, "117 := b3*50"},
    {0xD003, 5, "118 := (b3:b4)/100"},
    {0x4345, 4, "119 := b3"},
    {0x4251, 4, "120 := b3"},
    {0x4252, 4, "121 := b3"},
    {0x4253, 4, "122 := b3.7"},
    {0x4303, 4, "123 := b3.7"},
    {0x4254, 4, "124 := b3"},
    {0x4015, 4, "125 := b3.7"},
    {0x4248, 4, "126 := b3"},
    {0x425C, 4, "127 := b3"},
    {0x4255, 4, "128 := b3"},
    {0x4013, 4, "129 := b3.7"},
    {0x4337, 4, "130 := b3"},
    {0x422F, 4, "131 := b3"},
    {0x425D, 4, "132 := b3.7"},
    {0x4261, 4, "133 := b3"},
    {0x4338, 4, "134 := b3"},
    {0x4256, 4, "135 := b3.7"},
    {0x4257, 4, "136 := b3"},
    {0x4258, 4, "137 := b3"},
    {0x4236, 4, "138 := b3"},
    {0x4340, 4, "139 := b3.7"},
    {0x425E, 4, "140 := b3.7"},
    {0x428B, 4, "141 := b3.7"},
    {0x428C, 4, "142 := b3.7"},
    {0x428D, 4, "143 := b3.7"},
    {0x428E, 4, "144 := b3.7"},
    {0x424A, 4, "145 := b3"},
    {0x4237, 4, "146 := b3"},
    {0x4339, 4, "147 := b3"},
    {0x425F, 4, "148 := b3*25/100 + 1150"},
    {0x4259, 4, "149 := b3"},
    {0x4260, 4, "150 := b3"},
    {0x425A, 4, "151 := b3.7"},
    {0x4235, 4, "152 := b3"},
    {0x4238, 4, "153 := b3"},
    {0x433B, 4, "154 := b3.7"},
    {0x425B, 4, "155 := b3"},
    {0x424C, 4, "156 := b3.7"},
    {0x424D, 4, "157 := b3.7"},
    {0x4002, 4, "158 := b3.7"},
    {0x4001, 4, "159 := b3.7"},
    {0x4006, 4, "160 := b3"},
    {0x4005, 4, "161 := b3"},
    {0x4007, 7,
     "162-184 := b3.7, b3.6, b3.5, b3.4, b3.3, b3.2, b3.1, b3.0, b4.6, b4.5, b4.4, "
     "b4.3, b4.2, b4.0, b5.6, b5.5, b5.4, b5.3, b5.2, b5.1, b5.0, b6.7, b6.6"},
    {0x4004, 4, "185 := b3"},
    {0x4250, 4, "186 := b3"},
    {0x4003, 4, "187 := b3.7"},
    {0x432B, 4, "188 := b3.7"},
    {0x424B, 4, "189 := b3"},
    {0x4243, 4, "190 := b3.7"},
    {0xF012, 5, "191 := ((b3:b4)>>6)&0x3FF"},
    {0x4010, 4, "192 := b3*5"},
    {0x400C, 4, "193 := b3 - 40"},
    {0x4008, 4, "194 := b3 - 40"},
    {0x400D, 4, "195 := b3 - 40"},
    {0x400F, 4, "196 := b3 - 40"},
    {0x4012, 4, "197 := b3 - 100"},
    {0x4031, 4, "198 := b3"},
    {0x427F, 4, "199 := b3.7"},
    {0x4280, 4, "200 := b3.7"},
    {0x4281, 4, "201 := b3.7"},
    {0x4282, 4, "202 := b3.7"},
    {0x4283, 4, "203 := b3.7"},
    {0x4284, 4, "204 := b3.7"},
    {0x4285, 4, "205 := b3.7"},
    {0x4286, 4, "206 := b3.7"},
    {0xF0D0, 6, "207 := b3*65536 + b4*256 + b5"},
    {0x4277, 4, "208 := b3.7"},
    {0x4278, 4, "209 := b3.7"},
    {0x4279, 4, "210 := b3.7"},
    {0x427A, 4, "211 := b3.7"},
    {0x4317, 4, "212 := b3.7"},
    {0x4318, 4, "213 := b3.7"},
    {0x4319, 4, "214 := b3.7"},
    {0x431A, 4, "215 := b3.7"},
    {0x4349, 4, "216 := b3"},
    {0x428F, 4, "217 := b3.7"},
    {0x4290, 4, "218 := b3.7"},
    {0x4291, 4, "219 := b3.7"},
    {0x4292, 4, "220 := b3.7"},
    {0x4307, 4, "221 := b3.7"},
    {0x4308, 4, "222 := b3.7"},
    {0x4309, 4, "223 := b3.7"},
    {0x430A, 4, "224 := b3.7"},
    {0x430B, 4, "225 := b3.7"},
    {0x430C, 4, "226 := b3.7"},
    {0x430D, 4, "227 := b3.7"},
    {0x430E, 4, "228 := b3.7"},
    {0x430F, 4, "229 := b3.7"},
    {0x4310, 4, "230 := b3.7"},
    {0x4311, 4, "231 := b3.7"},
    {0x4312, 4, "232 := b3.7"},
    {0x4313, 4, "233 := b3.7"},
    {0x4314, 4, "234 := b3.7"},
    {0x4315, 4, "235 := b3.7"},
    {0x4316, 4, "236 := b3.7"},
    {0x4327, 4, "237 := b3.7"},
    {0x4328, 4, "238 := b3.7"},
    {0x4329, 4, "239 := b3.7"},
    {0x432A, 4, "240 := b3.7"},
    {0x4273, 4, "241 := b3.7"},
    {0x4274, 4, "242 := b3.7"},
    {0x4275, 4, "243 := b3.7"},
    {0x4276, 4, "244 := b3.7"},
    {0x4020, 5, "245 := b3:b4"},
    {0x431B, 4, "246 := b3.7"},
    {0x431C, 4, "247 := b3.7"},
    {0x431D, 4, "248 := b3.7"},
    {0x431E, 4, "249 := b3.7"},
    {0x4297, 4, "250 := b3.7"},
    {0x4298, 4, "251 := b3.7"},
    {0x4299, 4, "252 := b3.7"},
    {0x429A, 4, "253 := b3.7"},
    {0x4287, 4, "254 := b3.7"},
    {0x4288, 4, "255 := b3.7"},
    {0x4289, 4, "256 := b3.7"},
    {0x428A, 4, "257 := b3.7"},
    {0x431F, 4, "258 := b3.7"},
    {0x4320, 4, "259 := b3.7"},
    {0x4321, 4, "260 := b3.7"},
    {0x4322, 4, "261 := b3.7"},
    {0x429B, 4, "262 := b3.7"},
    {0x429C, 4, "263 := b3.7"},
    {0x429D, 4, "264 := b3.7"},
    {0x429E, 4, "265 := b3.7"},
    {0x4304, 4, "266 := b3.7"},
    {0x427B, 4, "267 := b3.7"},
    {0x427C, 4, "268 := b3.7"},
    {0x427D, 4, "269 := b3.7"},
    {0x427E, 4, "270 := b3.7"},
    {0x4323, 4, "271 := b3.7"},
    {0x4324, 4, "272 := b3.7"},
    {0x4325, 4, "273 := b3.7"},
    {0x4326, 4, "274 := b3.7"},
    {0x433C, 4, "275 := b3.7"},
    {0x433D, 4, "276 := b3.7"},
    {0x433F, 4, "277 := b3.7"},
    {0x433E, 4, "278 := b3.7"},
    {0x429F, 4, "279 := b3.7"},
    {0x4300, 4, "280 := b3.7"},
    {0x4301, 4, "281 := b3.7"},
    {0x4302, 4, "282 := b3.7"},
    {0x4293, 4, "283 := b3.7"},
    {0x4294, 4, "284 := b3.7"},
    {0x4295, 4, "285 := b3.7"},
    {0x4296, 4, "286 := b3.7"},
};

// The same loop as for type 1602, with type 1650. Identifiers here do not rise with the row
// numbers: row 277 belongs to 433F and row 278 to 433E, so the table is the reference and the pair
// cannot be filled by counting up.
TEST(RenaultClimateCanV1, EveryIdentifierWritesItsListedRows) {
  for (const ListedIdentifier& c : ClimateV1Identifiers) {
    SCOPED_TRACE(::testing::Message() << "62 " << std::hex << c.identifier);
    testing::ExpectRowsAsListed(1650,
                                {0x62, static_cast<std::uint8_t>(c.identifier >> 8),
                                 static_cast<std::uint8_t>(c.identifier & 0xFF)},
                                c.length, RowListOracle(c.rows));
  }
}

// Rows 0-286 come from the 265 identifiers; rows 287 and 288 and every received flag stay.
TEST(RenaultClimateCanV1, IdentifiersFillRows0To286AndFlagNothing) {
  // Of the 265 identifiers, 264 give one row and 4007 gives 23, which makes the 287 rows from 0 to
  // 286. If an entry is added or removed, this count and the range below have to change together.
  EXPECT_EQ(std::size(ClimateV1Identifiers), 265u);
  DecoderHarness harness;
  std::set<std::size_t> written;
  for (const ListedIdentifier& c : ClimateV1Identifiers) {
    // Four bytes of FF after the header make seven in total, exactly what 4007 needs to reach b6.
    // The shorter answers simply carry more than they use.
    PayloadBuilder answer({0x62, static_cast<std::uint8_t>(c.identifier >> 8),
                           static_cast<std::uint8_t>(c.identifier & 0xFF), 0xFF, 0xFF, 0xFF,
                           0xFF});
    harness.Decode(1650, answer.Build());
    // WrittenRows tells about the last answer alone, so the rows are merged into a set here. The
    // received flags are read after the loop instead.
    const auto rows = harness.WrittenRows();
    written.insert(rows.begin(), rows.end());
  }
  EXPECT_EQ(written, DecoderHarness::Rows(0, 286));
  EXPECT_TRUE(harness.ReceivedRows().empty());
  EXPECT_EQ(harness.Row(287), DecoderHarness::Untouched);
  EXPECT_EQ(harness.Row(288), DecoderHarness::Untouched);
}

// v.2 and v.3: the answers and the rows each writes, as the decoders are reviewed against them:
// service, identifier (local identifier, or the data identifier of a 62), length up to the last
// byte read, row line.
struct ListedClimateAnswer {
  std::uint8_t service;
  // Wide enough for both forms of answer. Under service 61 the value fits one byte and is sent as
  // such; under 62 it takes two. HeadOf makes that choice.
  std::uint16_t identifier;
  std::size_t length;
  const char* rows;
};

// Numbering does not follow the identifiers: the short answers come first in the table but start
// at row 237. Several rows use part of a byte and then scale it: row 215 is (b3>>6)*0.1 - 40, so
// 0xFF gives 3*0.1 - 40 = -39.7. The identifier 0025 lists nearly the same bits as 0026 but in a
// different order towards the end, so one cannot be derived from the other by adding 68.
constexpr ListedClimateAnswer ClimateV2Answers[] = {
    {0x61, 0x0003, 3, "237 := b2"},
    {0x61, 0x000B, 3, "238 := b2"},
    {0x61, 0x0005, 3, "239 := b2"},
    {0x61, 0x0011, 3, "240 := b2"},
    {0x61, 0x0007, 3, "241 := b2"},
    {0x61, 0x0009, 3, "243 := b2"},
    {0x61, 0x000E, 3, "244 := b2"},
    {0x61, 0x0004, 3, "245 := b2"},
    {0x61, 0x000A, 3, "247 := b2"},
    {0x61, 0x0006, 3, "248 := b2"},
    {0x61, 0x0002, 3, "249 := b2"},
    {0x61, 0x000C, 3, "250 := b2"},
    {0x61, 0x0016, 3, "251 := b2"},
    {0x61, 0x0017, 3, "252 := b2"},
    {0x61, 0x001A, 3, "253 := b2"},
    {0x61, 0x0019, 3, "254 := b2"},
    {0x61, 0x000D, 3, "255 := b2"},
    {0x61, 0x000F, 3, "256 := b2"},
    {0x61, 0x001B, 3, "257 := b2"},
    {0x61, 0x001E, 3, "258 := b2"},
    {0x61, 0x002B, 3, "259 := b2"},
    {0x61, 0x002C, 3, "260 := b2"},
    {0x61, 0x0071, 3, "269 := b2"},
    {0x61, 0x0072, 3, "270 := b2"},
    {0x61, 0x0073, 3, "271 := b2"},
    {0x61, 0x0015, 3, "382 := b2"},
    {0x61, 0x0074, 3, "383 := b2"},
    {0x61, 0x0027, 18, "0-7 := b2>>6, b5>>6, b6>>6, b8>>6, b11>>6, b12>>6, b16>>6, b17>>6"},
    {0x61, 0x0026, 17,
     "8-75 := b2.5, b2.4, b2.3, b2.2, b2.1, b2.0, b3.7, b3.6, b3.5, b3.4, b3.3, b3.2, "
     "b3.1, b3.0, b4.7, b4.4, b4.3, b4.2, b4.1, b4.0, b5.7, b5.6, b5.5, b5.4, b5.3, "
     "b5.2, b6.6, b8.6, b8.5, b8.4, b8.3, b8.2, b8.1, b9.5, b9.6, b12.6, b12.5, "
     "b12.2, b12.1, b12.0, b13.7, b13.4, b13.3, b13.2, b13.1, b13.0, b14.7, b14.6, "
     "b14.5, b14.4, b14.3, b14.2, b14.1, b14.0, b15.7, b15.6, b15.3, b15.2, b15.1, "
     "b15.0, b16.7, b16.6, b16.5, b16.4, b16.3, b16.2, b12.3, b12.4"},
    {0x61, 0x0025, 17,
     "76-143 := b2.5, b2.4, b2.3, b2.2, b2.1, b2.0, b3.7, b3.6, b3.5, b3.4, b3.3, "
     "b3.2, b3.1, b3.0, b4.7, b4.4, b4.3, b4.2, b4.1, b4.0, b5.7, b5.6, b5.5, b5.4, "
     "b5.3, b5.2, b6.6, b8.6, b8.5, b8.4, b8.3, b8.2, b8.1, b9.6, b9.5, b12.6, b12.5, "
     "b12.0, b13.7, b12.2, b12.1, b13.4, b13.3, b13.1, b13.0, b13.2, b14.3, b14.2, "
     "b14.1, b14.0, b14.7, b14.6, b15.3, b14.5, b14.4, b15.2, b15.7, b15.6, b15.1, "
     "b15.0, b16.7, b16.6, b16.5, b16.4, b16.3, b16.2, b12.3, b12.4"},
    {0x61, 0x0028, 16,
     "144-214 := b2.1, b2.0, b3.5, b3.4, b3.3, b3.2, b3.1, b3.0, b4.7, b4.6, b4.5, "
     "b4.4, b4.3, b4.2, b6.7, b6.6, b6.5, b6.4, b7>>5, b8.7, b8.1, b8.0, "
     "(b9>>3)&0x0F, b10.7, b10>>6, b11.7, b11>>2, b15.7, b15.6, b13.3, b13.2, b13.1, "
     "b13.0, b14.7, b14.6, b14>>5, b14.1, b14.0, b9.7, b13.7, b13.6, b13.5, b13.4, "
     "b12.3, b12.2, b12.0, b12.1, b2.7, b2.6, b2.5, b2.4, b2.3, b2.2, b3.7, b3.6, "
     "b4.1, b4.0, b5.7, b5.6, b5.5, b5.4, b5.3, b5.2, b5.1, b5.0, b6.3, b6.2, b6.1, "
     "b6.0, b7.7, b7.6"},
    {0x61, 0x0021, 21,
     "215-233 := (b3>>6)*0.1 - 40, b4*0.5, (b5:b6)*5/1024, (b7:b8)*5/1024, b10.1, "
     "b12, b13*0.1, b15, (((b16:b17)>>5)&0x7FF)*0.1, b17, b18.4, b18.3, b18.2, "
     "(b18>>2)*0.1 - 40, b10>>6, b20*0.5, b11>>6, b14>>6, "
     "(((b2:b3)>>6)&0x3FF)*0.1 - 40"},
    {0x61, 0x0030, 8, "234-236 := b2:b3, b4:b5, b6:b7"},
    {0x61, 0x0014, 4, "242 := b2:b3"},
    {0x61, 0x0008, 3, "246 := b2/100"},
    {0x61, 0x0046, 9, "261-268 := b2.7, b2&0x7F, b3:b4, b5:b6, b7&0x03, b8.4, b8.3, b7.1"},
    {0x61, 0x0043, 27,
     "272-316 := b3.6, b2*50, (b3>>5)&0x03, (b3>>3)&0x03, (b3>>1)&0x03, b4.7, "
     "(b4>>3)&0x0F, b5.7, b5.3, b5.2, b5.1, b5.0, b6.7, b7.5, b10.7, (b10>>3)&0x03, "
     "(b10>>1)&0x03, b11.7, b11.2, b11, b13 - 40, b14*0.4, b15.1, b15&0x03, b16>>6, "
     "b16.2, (b16>>2)*0.1, b17*25, b18 - 40, b19&0x03, b20>>6, b20.4, "
     "(b20:b21)*0.125, b6*25, b22&0x1F, b23>>3, b24>>6, (b24>>4)&0x07, b24.1, b25>>5, "
     "b26>>6, (b22>>3)&0x07, b26.3, b24&0x07, (b26>>1)&0x03"},
    {0x61, 0x0044, 25,
     "317-352 := b2.7, b2>>6, (b2>>5)*0.1 - 40, b3>>2, b4>>3, (b5>>6)*0.1 - 40, "
     "(b6>>4)*10, b8>>6, b8>>4, b9.7, b9.0, b10.7, b10*25, b11&0x1F, b12>>3, "
     "(b13>>5)*10, (b14>>2)&0x07, b15.7, b15>>4, b15&0x03, b16>>6, (b16>>4)&0x03, "
     "(b16>>2)&0x03, b16&0x7F, b17*0.3, (b18>>1)&0x03, b19.7, (b19>>5)&0x03, "
     "(b19>>4)*0.5 - 30, (b20>>1)&0x03, b21.7, (b21>>6)*0.1 - 40, (b22>>4)*0.1 - 40, "
     "(b7>>1)&0x07, b24>>6, b23.0"},
    {0x61, 0x0045, 14,
     "353-381 := b2.7, (b2>>5)&0x03, (b2>>3)&0x0F, b3.7, (b3>>4)&0x03, b3, "
     "(b4>>2)&0x03, b4&0x03, b5>>6, (b5>>2)&0x03, b5&0x0F, (b6>>4)&0x07, "
     "(b6>>1)&0x0F, (b7>>5)&0x03, (b7>>3)&0x07, b7&0x07, b8>>5, (b8>>1)&0x03, b9.7, "
     "(b9>>1)&0x3F, b10>>3, (b11>>5)&0x03, (b12>>5)&0x03, b12.7, (b12>>3)&0x03, "
     "(b12>>1)&0x03, b13.7, (b13>>5)&0x03, b11.2"},
};

// Version 3 mixes one-byte identifiers under 61 with nineteen two-byte ones under 62. Data starts
// at b2 in the first group and at b3 in the second. In list 0051 the bits of b2 end in the order
// 3, 0, 1, 2, unlike 0050 where they run straight down, so rows 405-407 have value cases of their
// own. Three-byte numbers such as row 657 are written out as b2*65536 + b3*256 + b4.
constexpr ListedClimateAnswer ClimateV3Answers[] = {
    {0x61, 0x0003, 3, "216 := b2"},
    {0x61, 0x000B, 3, "217 := b2"},
    {0x61, 0x0005, 3, "218 := b2"},
    {0x61, 0x0011, 3, "219 := b2"},
    {0x61, 0x0007, 3, "220 := b2"},
    {0x61, 0x0009, 3, "222 := b2"},
    {0x61, 0x000E, 3, "223 := b2"},
    {0x61, 0x0004, 3, "224 := b2"},
    {0x61, 0x000A, 3, "226 := b2"},
    {0x61, 0x0006, 3, "227 := b2"},
    {0x61, 0x0002, 3, "228 := b2"},
    {0x61, 0x000C, 3, "229 := b2"},
    {0x61, 0x0016, 3, "230 := b2"},
    {0x61, 0x0017, 3, "231 := b2"},
    {0x61, 0x001A, 3, "232 := b2"},
    {0x61, 0x0019, 3, "233 := b2"},
    {0x61, 0x000D, 3, "234 := b2"},
    {0x61, 0x000F, 3, "235 := b2"},
    {0x61, 0x007C, 3, "236 := b2"},
    {0x61, 0x001E, 3, "237 := b2"},
    {0x61, 0x002B, 3, "238 := b2"},
    {0x61, 0x002C, 3, "239 := b2"},
    {0x61, 0x0015, 3, "339 := b2"},
    {0x61, 0x0074, 3, "340 := b2"},
    {0x61, 0x004B, 3, "341 := b2"},
    {0x61, 0x0075, 3, "342 := b2"},
    {0x61, 0x002D, 3, "343 := b2"},
    {0x61, 0x0018, 3, "344 := b2"},
    {0x61, 0x0079, 3, "345 := b2"},
    {0x61, 0x007D, 3, "346 := b2"},
    {0x61, 0x007E, 3, "347 := b2"},
    {0x61, 0x006C, 3, "348 := b2"},
    {0x61, 0x006F, 3, "349 := b2"},
    {0x61, 0x002A, 3, "350 := b2"},
    {0x61, 0x002E, 3, "351 := b2"},
    {0x61, 0x002F, 3, "649 := b2"},
    {0x61, 0x0076, 3, "658 := b2"},
    {0x61, 0x0077, 3, "659 := b2"},
    {0x61, 0x0022, 3, "800 := b2"},
    {0x61, 0x0053, 18,
     "0-13 := b8>>6, b10>>6, b11>>6, b2>>6, b4>>6, b5>>6, b3>>6, b6>>6, b7>>6, b9>>6, "
     "b12>>6, b13>>6, b15>>6, b17>>6"},
    {0x61, 0x0026, 16,
     "14-54 := b2.3, b2.2, b2.1, b2.0, b3.7, b3.6, b3.5, b3.4, b3.3, b3.2, b3.1, "
     "b3.0, b4.7, b4.4, b4.3, b4.2, b4.1, b4.0, b8.6, b8.5, b8.4, b8.3, b8.2, b8.1, "
     "b12.6, b12.5, b13.2, b13.1, b15.7, b15.6, b6.5, b6.4, b6.6, b6.1, b6.0, b8.0, "
     "b9.4, b9.3, b9.2, b9.1, b9.0"},
    {0x61, 0x0025, 16,
     "55-95 := b2.3, b2.2, b2.1, b2.0, b3.7, b3.6, b3.5, b3.4, b3.3, b3.2, b3.1, "
     "b3.0, b4.7, b4.4, b4.3, b4.2, b4.1, b4.0, b6.6, b8.6, b8.5, b8.4, b8.3, b8.2, "
     "b8.1, b12.6, b12.5, b13.1, b13.2, b15.7, b15.6, b6.5, b6.4, b6.1, b6.0, b8.0, "
     "b9.4, b9.3, b9.2, b9.1, b9.0"},
    {0x61, 0x0028, 16,
     "96-155 := b2.1, b2.0, b3.5, b3.4, b3.3, b3.2, b3.1, b3.0, b4.7, b4.6, b4.5, "
     "b4.4, b4.3, b4.2, b6.7, b6.6, b6.5, b6.4, b7>>5, b8.7, (b9>>3)&0x0F, b15.7, "
     "b15.6, b13.3, b13.2, b13.1, b13.0, b14.7, b14.6, b14>>5, b14.1, b14.0, b12.3, "
     "b12.2, b12.0, b12.1, b2.6, b2.5, b2.4, b2.3, b2.2, b3.7, b3.6, b4.1, b4.0, "
     "b5.7, b5.6, b5.5, b5.4, b5.3, b5.2, b5.1, b5.0, b6.3, b6.2, b6.1, b6.0, b7.7, "
     "b7.6, b2.7"},
    {0x61, 0x0052, 33,
     "156-209 := b2.7, b2.6, b2*0.5, (b3>>6)*0.1 - 40, (b4>>4)*0.1 - 40, "
     "(b6:b7)*5/1024, (b8:b9)*5/1024, b10*0.5, b11*0.1, (b12>>5)*0.1 - 40, b13>>1, "
     "b14.2, b14.1, b14*0.5, b15.0, b16.7, b16*5, b19, b18, b20.6, b20>>5, b21.6, "
     "b21.5, b21*0.5, b22*0.5, b24>>6, b24.0, b25.7, b25.6, b25>>5, b25.1, b25.0, "
     "b26*0.5, b27.7, b27&0x03, b28>>6, b29.7, (b29>>1)*0.1 - 40, b31.6, b17.2, "
     "b17.1, b17.0, b18.7, b22.4, b23.3, b23.2, b23.1, b23.0, b24.7, b31.0, b32.7, "
     "b32.6, (b32>>4)&0x07, (b32>>1)&0x03"},
    {0x61, 0x0054, 14, "210-215 := b2:b3, b4:b5, b6:b7, b8:b9, b10:b11, b12:b13"},
    {0x61, 0x0014, 5, "221 := ((b2:b3:b4)>>2)&0x3FFFFF"},
    {0x61, 0x0008, 3, "225 := b2/100"},
    {0x61, 0x0046, 9, "240-247 := b2.7, b2&0x7F, b3:b4, b5:b6, b7&0x03, b8.3, b7.1, b8.2"},
    {0x61, 0x0061, 5, "248-252 := b2.7, b3.7, b4.7, b4.0, b2.0"},
    {0x61, 0x0065, 10,
     "253-287 := b3, b4.7, b4.5, b4.4, (b4>>3)&0x0F, b5.7, (b5>>3)&0x0F, b6.6, b6.7, "
     "b6.5, b6.4, b6.3, b6.2, b6.1, b6.0, b7.7, b7.6, b7.5, b7.4, b7.3, b7.2, b7.1, "
     "b7.0, b8.7, b8.6, b8.5, b8.4, b8.3, b8.2, b8.1, b8.0, b2, b9.7, b9>>6, b9.2"},
    {0x61, 0x0066, 10,
     "288-338 := b2.7, (b2>>3)&0x0F, b3.7, b3.2, b3.1, b3.0, b4.7, b4.5, b4.4, b4.6, "
     "b4.3, b4.2, b4.1, b4.0, b5.7, b5.6, b5.5, b5.4, b5.3, b5.2, b5.1, b5.0, b6.7, "
     "b6.6, b6.5, b6.4, b6.3, b6.2, b6.1, b6.0, b7.7, b7.6, b7.5, b7.4, b7.3, b7.2, "
     "b7.1, b7.0, b8.7, b8.6, b8.5, b8.4, b8.3, b8.2, b8.1, b8.0, b9.7, b9.6, b9.5, "
     "b9.4, b9.3"},
    {0x61, 0x0050, 8,
     "352-399 := b2.7, b2.6, b2.5, b2.4, b2.3, b2.2, b2.1, b2.0, b3.7, b3.6, b3.5, "
     "b3.4, b3.3, b3.2, b3.1, b3.0, b4.7, b4.6, b4.5, b4.4, b4.3, b4.2, b4.1, b4.0, "
     "b5.7, b5.6, b5.5, b5.4, b5.3, b5.2, b5.1, b5.0, b6.7, b6.6, b6.5, b6.4, b6.3, "
     "b6.2, b6.1, b6.0, b7.7, b7.6, b7.5, b7.4, b7.3, b7.2, b7.1, b7.0"},
    {0x61, 0x0051, 8,
     "400-447 := b2.7, b2.6, b2.5, b2.4, b2.3, b2.0, b2.1, b2.2, b3.7, b3.6, b3.5, "
     "b3.4, b3.3, b3.2, b3.1, b3.0, b4.7, b4.6, b4.5, b4.4, b4.3, b4.2, b4.1, b4.0, "
     "b5.7, b5.6, b5.5, b5.4, b5.3, b5.2, b5.1, b5.0, b6.7, b6.6, b6.5, b6.4, b6.3, "
     "b6.2, b6.1, b6.0, b7.7, b7.6, b7.5, b7.4, b7.3, b7.2, b7.1, b7.0"},
    {0x61, 0x0055, 5, "448-449 := (b2>>4)&0x07, b4.2"},
    {0x61, 0x0056, 9, "450-453 := b4>>4, b6.7, b2.3, (b8>>2)&0x07"},
    {0x61, 0x0057, 5, "454-456 := b3.7, (b4>>5)&0x03, b2.1"},
    {0x61, 0x005A, 8, "457-459 := b3 - 40, b4*0.4, b7.1"},
    {0x61, 0x005B, 10, "460-466 := (b2>>1)*0.1, b4.7, b4>>5, b6.7, b7.2, b7.7, b9*25"},
    {0x61, 0x005C, 6, "467-468 := b2 - 40, (b5>>5)&0x03"},
    {0x61, 0x005E, 8,
     "469-490 := b2.7, b2.6, b2.5, b2.4, b2.3, b2.2, b2.1, b2.0, b3.7, b3.6, b3.5, "
     "b3.4, b3.3, b3.2, b3.1, b4.7, b5*0.5 + 10, b6*0.5 + 10, b3.0, (b4>>3)&0x0F, "
     "b7.7, (b7>>4)&0x03"},
    {0x61, 0x006D, 3, "491 := (b2>>2)&0x07"},
    {0x61, 0x006E, 10, "492-495 := b5.0, b6.7, b6.0, b9.7"},
    {0x61, 0x0070, 8,
     "496-512 := b2*50, b3.7, b3.0, b4.7, b4>>6, b4.4, b4.3, b4.2, (b4>>1)&0x03, "
     "b5.7, b5>>6, b6.7, (b6>>3)&0x0F, b7.7, (b7>>5)&0x03, (b7>>3)&0x07, b7.0"},
    {0x61, 0x0043, 10,
     "513-528 := (b2>>5)&0x03, (b2>>3)&0x07, b3, b4.7, (b4>>3)&0x03, (b5>>3)&0x0F, "
     "b6.7, b6>>5, b7.7, (b7>>1)&0x3F, (b8>>3)&0x03, (b8>>1)&0x03, b9.7, b5.7, b9.5, "
     "(b9>>3)&0x03"},
    {0x61, 0x005F, 16,
     "529-588 := b2.7, b2.6, b2.5, b2.4, b2.3, b2.2, b2.1, b2.0, b3.7, (b3>>3)&0x0F, "
     "b4.7, b4.3, b4.2, b4.1, b4.0, b5.7, b5.6, b5.5, b5.4, b5.3, b5.2, b5.1, b5.0, "
     "b6.7, b6.6, b6.5, b6.4, b6.3, b6.2, (b6>>1)&0x0F, b7.5, b7.4, (b7>>3)&0x0F, "
     "b8.7, b8.3, b8.2, b8.1, b8.0, b9.7, b9.6, b9.5, b9.4, b9>>3, b10>>4, b11.7, "
     "b11.0, b12.7, b12.6, b12.5, b12.4, (b12>>3)&0x0F, b13.7, b13.6, b13.5, "
     "(b13>>4)&0x07, (b13>>1)&0x03, b14.7, (b14>>3)&0x0F, b15.7, (b15>>4)&0x07"},
    {0x61, 0x003D, 7, "589-591 := b3.0, b4.1, b6.7"},
    {0x61, 0x0032, 9, "592-596 := b2.7, (b2>>2)*0.1 - 40, b5.7, (b5>>2)*0.1 - 40, (b8>>4)&0x03"},
    {0x61, 0x0041, 7,
     "597-608 := b2*25, b3.6, (b3>>5)&0x03, (b3>>3)&0x03, (b3>>1)&0x03, b4.7, "
     "(b4>>3)&0x0F, b5.3, b5.2, b5.1, b6.3, b5.7"},
    {0x61, 0x0042, 7, "609-610 := b4.7, (b6>>3)&0x03"},
    {0x61, 0x0038, 5, "611-613 := b2 - 40, b3*0.4, b4.7"},
    {0x61, 0x0036, 10, "614-619 := b2.7, (b3>>5)&0x03, (b3>>3)&0x0F, b4.1, (b4>>1)*0.1, b9*25"},
    {0x61, 0x0037, 10, "620-621 := b2 - 40, b9.7"},
    {0x61, 0x003E, 3, "622-623 := b2.7, (b2>>5)&0x03"},
    {0x61, 0x003F, 10,
     "624-636 := (b2>>5)&0x03, (b2>>3)&0x07, b3, b4.7, (b4>>3)&0x03, (b4>>1)&0x03, "
     "b5.7, (b5>>3)&0x0F, b6.7, (b8>>3)&0x03, (b8>>1)&0x03, b9.7, b7.0"},
    {0x61, 0x0031, 8, "637-639 := b6.7, b7*25, b2*0.390625"},
    {0x61, 0x003C, 8, "640 := b7*0.3"},
    {0x61, 0x003A, 5, "641 := b4>>3"},
    {0x61, 0x003B, 10, "642-648 := b2.7, (b2>>3)&0x03, (b3>>6)*10, (b4>>3)&0x07, b5>>5, b7>>5, b9.7"},
    {0x61, 0x004D, 6, "650 := b5.2"},
    {0x61, 0x004E, 6, "651 := (b5>>5)&0x03"},
    {0x61, 0x004F, 9, "652-654 := (b2:b3)*0.01, (b4*65536 + b5*256 + b6)*0.1, b8.5"},
    {0x61, 0x0024, 5, "655-656 := (b2>>1)*0.3 - 50, b4*0.4"},
    {0x61, 0x0058, 5, "657 := b2*65536 + b3*256 + b4"},
    {0x61, 0x0059, 5, "660 := b2*65536 + b3*256 + b4"},
    {0x62, 0xA106, 11, "661-665 := b4*65536 + b5*256 + b6, b10.7, (b3>>3)&0x0F, (b8>>3)&0x03, b8.7"},
    {0x62, 0xA107, 6, "666-668 := b3.7, b5.0, (b3>>1)&0x03"},
    {0x62, 0xA108, 7, "669 := b6.7"},
    {0x62, 0xA10C, 4, "670-671 := (b3>>5)&0x03, (b3>>3)&0x03"},
    {0x62, 0xA10D, 5, "672 := (b4>>1)&0x03"},
    {0x62, 0xA10E, 10, "673-674 := b9.7, b9.5"},
    {0x62, 0xA10F, 5, "675-677 := b3.7, (b3>>1)&0x0F, b4>>5"},
    {0x62, 0xA113, 8, "678-679 := b3, b5*65536 + b6*256 + b7"},
    {0x62, 0xA109, 8, "680 := b7"},
    {0x62, 0xA114, 5, "681 := b4.5"},
    {0x62, 0xA110, 9, "682 := b8.7"},
    {0x62, 0xA10B, 4, "683 := (b3>>1)&0x07"},
    {0x62, 0xA111, 6, "684-685 := b5.7, (b5>>5)&0x03"},
    {0x62, 0xA112, 5, "686 := (b3:b4)*0.125"},
    {0x62, 0xA10A, 7,
     "687-697 := b3.7, (b3>>3)&0x0F, b4.7, (b4>>4)&0x07, (b4>>1)&0x03, b6>>6, "
     "(b6>>2)&0x03, b5, (b6>>4)&0x03, b6.0, b3.4"},
    {0x62, 0xA102, 5, "698-702 := b3.7, (b3>>3)&0x07, b3&0x07, b4.0, b4>>5"},
    {0x62, 0xA101, 9,
     "703-711 := b5.0, b3:b4, b6.7, b6>>6, b7.7, (b7>>1)&0x07, b8>>6, (b8>>3)&0x0F, "
     "b5.7"},
    {0x62, 0xA103, 11,
     "712-720 := (((b3:b4)>>6)&0x3FF)*0.1 - 40, b4>>5, b5*0.5, b6.7, b6.3, b7:b8, "
     "b9.0, b10.7, b10.6"},
    {0x62, 0xA104, 4, "721-725 := b3.7, b3.6, b3.5, b3.4, b3.3"},
    {0x61, 0x0045, 5, "726-727 := (b4>>2)&0x03, (b4>>4)&0x03"},
    {0x61, 0x0044, 4, "728-731 := b2.7, (b2>>3)&0x0F, b3.7, (b3>>3)&0x0F"},
    {0x61, 0x0012, 15,
     "732-747 := b2.7, b2.6, b2.5, b2.4, b2.3, b3, b4, b5, b6, b7, b8, sb9*0.1 - 40, "
     "b10, b11, b12, b13:b14"},
    {0x61, 0x0013, 10, "748-753 := b2, b3, sb4*0.1 - 40, b5:b6, b7:b8, b9"},
    {0x61, 0x0021, 15, "754-763 := b2.7, b3, b4, b5, b6, b7, b8, b9:b10, b11:b12, b13:b14"},
    {0x61, 0x001B, 9, "764-772 := b2.7, b2.6, b2.5, b3, b4, b5*50, b6, b7, b8"},
    {0x61, 0x001C, 10, "773-783 := b2.7, b2.6, b2.5, b2.4, b2.3, b3.7, b4, b5.7, b6.7, b7, b8:b9"},
    {0x61, 0x001D, 9, "784-790 := b2, b3, b4, b5, b6, b7, b8"},
    {0x61, 0x0033, 8, "791-796 := b2, b3, b4, b5, b6, b7"},
    {0x61, 0x0034, 4, "797-799 := b2.7, b2.6, b3"},
};

// Gives the fixed first bytes of an answer: three for service 62, for example 62 A1 06, and two
// otherwise, such as 61 0027 sent as 61 27. For the two-byte form the high byte is dropped by the
// cast, which loses nothing because the table has zero there.
std::vector<std::uint8_t> HeadOf(const ListedClimateAnswer& c) {
  if (c.service == 0x62) {
    return {0x62, static_cast<std::uint8_t>(c.identifier >> 8),
            static_cast<std::uint8_t>(c.identifier & 0xFF)};
  }
  return {c.service, static_cast<std::uint8_t>(c.identifier)};
}

// Each answer writes exactly its listed rows with the listed values; together the answers write
// every row of the type once, each flagged received.
void ExpectClimateAnswersAsListed(std::int32_t type, std::span<const ListedClimateAnswer> answers,
                                  std::size_t rowCount) {
  // This harness sees all answers of the type in turn, while the helper call in the loop checks
  // one answer by itself. Its received flags have to add up over the whole loop for the last
  // check, whereas its written rows are read after each answer.
  DecoderHarness all;
  std::set<std::size_t> written;
  std::size_t total = 0;
  for (const ListedClimateAnswer& c : answers) {
    SCOPED_TRACE(::testing::Message() << std::hex << int{c.service} << " " << c.identifier);
    const std::vector<std::uint8_t> head = HeadOf(c);
    // A braced list has its number of elements fixed in the source, so a vector of varying size
    // cannot be passed in its place. The two possible head sizes therefore get one call each.
    if (head.size() == 3) {
      testing::ExpectRowsAsListed(type, {head[0], head[1], head[2]}, c.length,
                                  RowListOracle(c.rows));
    } else {
      testing::ExpectRowsAsListed(type, {head[0], head[1]}, c.length, RowListOracle(c.rows));
    }
    // Starts from an empty answer and places the head byte by byte, then extends it to the listed
    // length. The content of the data bytes does not matter here, since only which rows are
    // touched is counted.
    PayloadBuilder answer({});
    for (std::size_t k = 0; k < head.size(); ++k) answer.Set(k, head[k]);
    answer.Length(c.length);
    all.Decode(type, answer.Build());
    const auto rows = all.WrittenRows();
    // Counts rows with repetition, while the set below counts them once. If both agree with
    // rowCount, no two answers write the same row; the set alone could not show an overlap.
    total += rows.size();
    written.insert(rows.begin(), rows.end());
  }
  EXPECT_EQ(written, DecoderHarness::Rows(0, rowCount - 1));
  EXPECT_EQ(total, rowCount) << "a row is written by more than one answer";
  EXPECT_EQ(all.ReceivedRows(), DecoderHarness::Rows(0, rowCount - 1));
}

TEST(RenaultClimateCanV2, EveryAnswerWritesItsListedRowsAndFlagsThem) {
  // Pins the size of the table, so an entry lost in editing is reported as such. The number 384
  // passed on is a count, so the last row is 383.
  EXPECT_EQ(std::size(ClimateV2Answers), 39u);
  ExpectClimateAnswersAsListed(1651, ClimateV2Answers, 384);
}

TEST(RenaultClimateCanV3, EveryAnswerWritesItsListedRowsAndFlagsThem) {
  // The sum keeps the two groups visible: 94 answers under service 61 and 19 under 62. Between
  // them they cover 801 rows, up to row 800, which is the answer 22.
  EXPECT_EQ(std::size(ClimateV3Answers), 94u + 19u);
  ExpectClimateAnswersAsListed(1652, ClimateV3Answers, 801);
}

class RenaultClimateValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(RenaultClimateValues, RowHoldsTheFormulaValue) {
  const ValueCase& c = GetParam();
  // A new harness for each case keeps a value from an earlier answer from standing in for a row
  // that this answer failed to write.
  DecoderHarness harness;
  harness.Decode(c.type, c.answer.Build());
  EXPECT_PRED2(testing::WithinOneUlp, harness.Row(c.row), c.value);
}

// Builds an answer 62 with a two-byte identifier and puts the data from b3 on. The length follows
// from the data given, so leaving a byte out makes a short answer; a case that needs more sets the
// length itself, as A103 does with 11.
PayloadBuilder Did3(std::uint8_t high, std::uint8_t low, std::initializer_list<std::uint8_t> data) {
  PayloadBuilder answer({0x62, high, low});
  std::size_t k = 3;
  for (std::uint8_t byte : data) answer.Set(k++, byte);
  return answer;
}

// Pairs of cases show which bits count. For F012 the word is shifted right by 6: FF C0 gives 1023,
// and 00 3F gives 0 because just the unused bits are set. Identifier 21 has a ten-bit field,
// 0x8000>>6 = 512, giving 51.2 - 40 = 11.2, and an eleven-bit one, 0xFFE0>>5 = 2047, giving 204.7.
// Offsets are met at their zero point, as 0x0FA0 = 4000 for row 87. Signed row 743 has both ends
// and 0xFF, which counts as 0.
const std::vector<ValueCase>& ClimateValueCases() {
  static const std::vector<ValueCase> cases = {
      {"V1Did421CRow0", 1650, Did3(0x42, 0x1C, {0x64}), 0, 1.0f},
      {"V1Did402BBit7Set", 1650, Did3(0x40, 0x2B, {0x80}), 3, 1.0f},
      {"V1Did402BBit7Clear", 1650, Did3(0x40, 0x2B, {0x7F}), 3, 0.0f},
      {"V1Did425FRow148", 1650, Did3(0x42, 0x5F, {0x04}), 148, 1151.0f},
      {"V1DidF40CRow83", 1650, Did3(0xF4, 0x0C, {0x00, 0x08}), 83, 1.0f},
      {"V1DidF0D0Row207", 1650, Did3(0xF0, 0xD0, {0x01, 0x00, 0x00}), 207, 65536.0f},
      {"V1Did400ARow87", 1650, Did3(0x40, 0x0A, {0x0F, 0xA0}), 87, 0.0f},
      {"V1Did4347Row89", 1650, Did3(0x43, 0x47, {0x03, 0x20}), 89, 0.0f},
      {"V1DidF012Row191TopTenBits", 1650, Did3(0xF0, 0x12, {0xFF, 0xC0}), 191, 1023.0f},
      {"V1DidF012Row191LowBitsUnused", 1650, Did3(0xF0, 0x12, {0x00, 0x3F}), 191, 0.0f},
      {"V1Did433FRow277", 1650, Did3(0x43, 0x3F, {0x80}), 277, 1.0f},
      {"V1Did433ERow278", 1650, Did3(0x43, 0x3E, {0x80}), 278, 1.0f},
      {"V2Lid27Row0Of3", 1651, Block(0x27, 18).Set(2, 0xC0), 0, 3.0f},
      {"V2Lid27Row0Of0", 1651, Block(0x27, 18).Set(2, 0x3F), 0, 0.0f},
      {"V2Lid21Row215TopBitsOnly", 1651, Block(0x21, 21).Set(3, 0xFF).Set(4, 0xFF), 215, -39.7f},
      {"V2Lid21Row215B4Zero", 1651, Block(0x21, 21).Set(3, 0xFF), 215, -39.7f},
      {"V2Lid21Row217", 1651, Block(0x21, 21).Set(5, 0x04).Set(6, 0x00), 217, 5.0f},
      {"V2Lid21Row233TopTenBits", 1651, Block(0x21, 21).Set(2, 0x80).Set(3, 0x00), 233, 11.2f},
      {"V2Lid21Row223TopElevenBits", 1651, Block(0x21, 21).Set(16, 0xFF).Set(17, 0xE0), 223,
       204.7f},
      {"V2Lid44Row323", 1651, Block(0x44, 25).Set(6, 0xF0), 323, 150.0f},
      {"V2Lid44Row345", 1651, Block(0x44, 25).Set(19, 0xF0), 345, -22.5f},
      {"V2Lid14Row242", 1651, Block(0x14, 4).Set(2, 0x01).Set(3, 0x02), 242, 258.0f},
      {"V2Lid08Row246", 1651, Block(0x08, 3).Set(2, 0x64), 246, 1.0f},
      {"V2Lid74Row383", 1651, Block(0x74, 3).Set(2, 0x2A), 383, 42.0f},
      {"V3Lid12Row743Of80", 1652, Block(0x12, 15).Set(9, 0x80), 743, -52.7f},
      {"V3Lid12Row743OfFF", 1652, Block(0x12, 15).Set(9, 0xFF), 743, -40.0f},
      {"V3Lid12Row743Of7F", 1652, Block(0x12, 15).Set(9, 0x7F), 743, -27.3f},
      {"V3Lid13Row750Of80", 1652, Block(0x13, 10).Set(4, 0x80), 750, -52.7f},
      {"V3Lid52Row159TopBitsOnly", 1652, Block(0x52, 33).Set(3, 0xFF).Set(4, 0xFF), 159, -39.7f},
      {"V3Lid52Row159Of3F", 1652, Block(0x52, 33).Set(3, 0x3F), 159, -40.0f},
      {"V3Lid53Row0Of3", 1652, Block(0x53, 18).Set(8, 0xC0), 0, 3.0f},
      {"V3Lid5ERow485Of00", 1652, Block(0x5E, 8).Set(5, 0x00), 485, 10.0f},
      {"V3Lid5ERow485OfFF", 1652, Block(0x5E, 8).Set(5, 0xFF), 485, 137.5f},
      {"V3Lid08Row225", 1652, Block(0x08, 3).Set(2, 0x64), 225, 1.0f},
      {"V3Lid51Row405IsB2Bit0", 1652, Block(0x51, 8).Set(2, 0x01), 405, 1.0f},
      {"V3Lid51Row406IsB2Bit1", 1652, Block(0x51, 8).Set(2, 0x02), 406, 1.0f},
      {"V3Lid51Row407IsB2Bit2", 1652, Block(0x51, 8).Set(2, 0x04), 407, 1.0f},
      {"V3Lid51Row405NotB2Bit2", 1652, Block(0x51, 8).Set(2, 0x04), 405, 0.0f},
      {"V3Lid14Row221Top22Bits", 1652, Block(0x14, 5).Set(2, 0xFF).Set(3, 0xFF).Set(4, 0xFC),
       221, 4194303.0f},
      {"V3Lid14Row221LowBitsUnused", 1652, Block(0x14, 5).Set(4, 0x03), 221, 0.0f},
      {"V3DidA103Row712TopTenBits", 1652, Did3(0xA1, 0x03, {0x80, 0x00}).Length(11), 712, 11.2f},
      {"V3Lid22Row800", 1652, Block(0x22, 3).Set(2, 0x07), 800, 7.0f},
  };
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Values, RenaultClimateValues, ::testing::ValuesIn(ClimateValueCases()),
                         [](const ::testing::TestParamInfo<ValueCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(RenaultClimateCan, UnknownAnswersChangeNoRowAndNoList) {
  struct Case {
    std::int32_t type;
    PayloadBuilder answer;
  };
  // Each version gets identifiers that look close to its own. 4205 lies in a gap of the version 1
  // table, 53 and A106 belong to version 3 but are sent to version 2, and A206 differs from a
  // known identifier in one byte. Answer 58 is sent to versions 1 and 2, which must ignore it;
  // version 3 is left out since it does list that answer.
  const std::vector<Case> cases = {
      {1650, Did3(0x42, 0x05, {0x12, 0x34})},
      {1650, Did3(0x40, 0x00, {0x12, 0x34})},
      {1650, Block(0x01, 10)},
      {1650, PayloadBuilder({0x7F, 0x22, 0x42})},
      {1650, PayloadBuilder({0x58, 0x01, 0x12, 0x34, 0x20})},
      {1651, Block(0x01, 10)},
      {1651, Block(0x53, 20)},
      {1651, Did3(0xA1, 0x06, {0x12, 0x34})},
      {1651, PayloadBuilder({0x7F, 0x21, 0x27})},
      {1651, PayloadBuilder({0x58, 0x01, 0x12, 0x34, 0x20})},
      {1652, Did3(0xA2, 0x06, {0x12, 0x34, 0x56, 0x78})},
      {1652, Did3(0xA1, 0x05, {0x12, 0x34, 0x56, 0x78})},
      {1652, Block(0x01, 10)},
      {1652, PayloadBuilder({0x7F, 0x21, 0x12})},
  };
  for (const Case& c : cases) {
    DecoderHarness harness;
    // The planted line shows that an unknown answer leaves the list as it is. Starting from an
    // empty list, a decoder that cleared it would pass unnoticed.
    harness.display.shownCodes = {"old"};
    harness.Decode(c.type, c.answer.Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << c.type;
    EXPECT_TRUE(harness.ReceivedRows().empty()) << c.type;
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{"old"})) << c.type;
  }
}

// A short answer writes only the rows whose bytes it carries.
TEST(RenaultClimateCan, ShortAnswerWritesOnlyTheRowsItCarries) {
  DecoderHarness harness;
  // Six bytes end at b5, so the words b2:b3 and b4:b5 fit and the other four do not. The received
  // flags must match the written rows: a row that is left out must not be flagged either.
  harness.Decode(1652, Block(0x54, 6).Build());  // b2:b3 and b4:b5 only
  EXPECT_EQ(harness.WrittenRows(), DecoderHarness::Rows(210, 211));
  EXPECT_EQ(harness.ReceivedRows(), DecoderHarness::Rows(210, 211));
  // Row 207 combines three bytes. Without b5 the decoder may not write the part it has, since 01
  // 00 would otherwise appear as 65536 with an assumed zero.
  harness.Decode(1650, PayloadBuilder({0x62, 0xF0, 0xD0, 0x01, 0x00}).Build());  // b5 missing
  EXPECT_TRUE(harness.WrittenRows().empty());
}

// All three list answer 59 with the empty-list line.
TEST(RenaultClimateCan, Answer59WithTheEmptyLine) {
  for (std::int32_t type : {1650, 1651, 1652}) {
    SCOPED_TRACE(type);
    DecoderHarness harness;
    harness.dtcTexts = {"9012 Датчик"};
    // The header alone, with no record after it, is a valid empty answer. All three versions then
    // show the line that no faults were found, in contrast to type 1602, which clears the list.
    harness.Decode(type, PayloadBuilder({0x59, 0x02, 0xFF}).Build());
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{" Ошибки не обнаружены"}));
    // Length 9: 1.5 records round to two; the second one's status byte lies past the answer,
    // where the buffer handed over holds 0.
    harness.Decode(type, PayloadBuilder({0x59, 0x02, 0xFF, 0x90, 0x12, 0x00, 0xE0, 0x56, 0x78})
                             .Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"MSA : 9012 Датчик", " : 5678 - Неизвестная ошибка"}));
    // (5 - 3)/4 is 0.5 and rounds to 0, the nearest even number, so the two code bytes 12 34 do
    // not count as a record. The half in the case above, 1.5, goes the other way to 2. Rounding
    // halves up or cutting them off would fail one of the two.
    harness.Decode(type, PayloadBuilder({0x59, 0x02, 0xFF, 0x12, 0x34}).Build());  // length 5
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{" Ошибки не обнаружены"}));
    harness.Decode(type, PayloadBuilder({0x59, 0x02, 0xFF, 0xAA, 0xAA, 0x00, 0xE0}).Build());
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{" Ошибки не обнаружены"}));
    harness.Decode(type, PayloadBuilder({0x59, 0x02, 0xFF, 0x00, 0x00, 0x00, 0xE0}).Build());
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{" Ошибки не обнаружены"}));
  }
}

// v.3 is asked for its codes with 18 00 FF 00: it lists the answer 58 as well.
TEST(RenaultClimateCanV3, ListsAnswer58WithTheEmptyLine) {
  DecoderHarness harness;
  // Status 20 gives the letter A, and without a text for 1234 the line falls back to the
  // unknown-fault wording. The record layout is the three-byte one of answer 57.
  harness.Decode(1652, PayloadBuilder({0x58, 0x01, 0x12, 0x34, 0x20}).Build());
  EXPECT_EQ(harness.display.shownCodes,
            (std::vector<std::string>{"A : 1234 - Неизвестная ошибка"}));
  harness.Decode(1652, PayloadBuilder({0x58, 0x00}).Build());
  EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{" Ошибки не обнаружены"}));
  EXPECT_TRUE(harness.WrittenRows().empty());
}

TEST(RenaultClimateCan, EveryTypeReachesItsDecoder) {
  // Guards the registration of the three climate types, separately from the tests of their
  // content.
  for (std::int32_t type : {1650, 1651, 1652}) EXPECT_NE(FindEcuDecoder(type), nullptr) << type;
}

// ---------------------------------------------------------------------------------------------
// Chassis units: airbag, power steering, all-wheel drive, ABS.
// ---------------------------------------------------------------------------------------------

// A row line for each selected answer, with the bytes its list reads; `head` fixes the selector.
struct ChassisAnswer {
  const char* name;
  std::int32_t type;
  // Two bytes for most units. The airbag answers 0D and 0C have four, because the decoder also
  // looks at b2 and b3 to decide which rows an answer belongs to; these bytes must stay fixed
  // while the data is varied.
  std::vector<std::uint8_t> head;
  std::size_t length;
  const char* rows;
};

void PrintTo(const ChassisAnswer& c, std::ostream* out) { *out << c.name; }

// Rows are values divided by 25, taken from scattered bytes. The highest byte, b32, belongs to row
// 8, so the answer is 33 bytes long although the last row needs just b27.
constexpr const char* Airbag04 = R"(
0-9 := b6/25, b4/25, b12/25, b13/25, b16/25, b17/25, b30/25, b31/25, b32/25, b10/25
10-12 := b11/25, b26/25, b27/25
)";
// Rows 17-20 are signed bytes in the form where 0xFF is 0: b5 = 0x80 gives row 17 the value
// -127*0.78 = -99.06. Rows 22-24 take b15, b16 and then b14, and row 19 uses b3 after rows 17 and
// 18 have used b5 and b6.
constexpr const char* Airbag06 = R"(
13-19 := b10*25, b11*25, b12*25, b13*25, sb5*0.78, sb6*0.78, sb3*0.52
20-24 := sb4*0.52, b9/10, b15*25, b16*25, b14*25
)";
// Single bits throughout, chosen from b2 to b12 in no regular order. The order within the pairs
// varies too: rows 27 and 28 are b3.3 and b3.2, while rows 31 and 32 are b3.6 and b3.7. For this
// reason each row has to be checked by itself.
constexpr const char* Airbag08 = R"(
25-29 := b2.4, b2.2, b3.3, b3.2, b4.0
30-39 := b4.1, b3.6, b3.7, b9.4, b9.2, b10.2, b10.3, b11.0, b11.1, b10.7
40-49 := b10.6, b3.0, b3.1, b5.3, b5.2, b5.6, b12.6, b10.0, b10.1, b12.2
50 := b12.3
)";
constexpr const char* Airbag09 = R"(
51-59 := b4.0, b4.1, b4.2, b3.2, b3.3, b3.0, b3.1, b11.2, b9.1
60-69 := b10.5, b10.4, b10.2, b10.3, b10.0, b10.1, b5.1, b5.2, b5.0, b7.0
70-75 := b2.1, b11.1, b11.0, b12.2, b12.1, b12.0
)";
// A similar choice of bits as in the 08 answer but for a shorter one that ends at b5. Rows 86-88
// show that the order changes as well: b3.1, b5.2, b5.3 here, against b5.3 before b5.2 there.
constexpr const char* Airbag0B = R"(
76-79 := b2.4, b2.2, b3.2, b3.3
80-88 := b4.0, b4.1, b3.6, b3.7, b3.0, b5.6, b3.1, b5.2, b5.3
)";
// The selector word b2:b3 is itself listed, as the first and the last row. For this record it is
// 0, so rows 89 and 95 hold 0. Row 92 takes b10:b11 and row 93 b8:b9, against byte order.
constexpr const char* Airbag0DRecord0 = R"(
89-95 := b2:b3, b4:b5, b6:b7, b10:b11, b8:b9, b12:b13, b2:b3
)";
// The same bytes as for record 0, but moved to rows 96-102. As the selector is 1 here, rows 96 and
// 102 hold 1. The seven-row distance must hold for the whole group, or values of the two records
// would mix.
constexpr const char* Airbag0DRecord1 = R"(
96-102 := b2:b3, b4:b5, b6:b7, b10:b11, b8:b9, b12:b13, b2:b3
)";
// Divides by 6554, so 0x199A, which is 6554, gives exactly 1.0, and 0xFFFF gives just under 10.
// Rows 103 and 106 repeat the selector, which is 0 for the one record that is accepted.
constexpr const char* Airbag0C = R"(
103-106 := b2:b3, (b4:b5)/6554, (b6:b7)/6554, b2:b3
)";
// Words with the prefix s are signed and scaled by different divisors: 10 for row 0, 100 for row 8
// and 256 for row 10. Byte b24 has two uses, as the low half of the word in row 13 and as a signed
// byte in row 26. Bits in rows 15-25 come from bytes that carry one listed bit each, up to b39.7,
// which sets the length of 40.
constexpr const char* PowerSteering01 = R"(
0 := s4:5/10
1 := b6:b7
2 := sb13
3 := s17:18/10
4 := b25
5 := b26
6 := (b10>>5)&0x03
7 := b28
8 := s8:9/100
9 := s11:12
10 := s2:3/256
11 := b27
12 := b15
13 := s23:24/10
14 := b16
15 := b30.7
16 := b39.7
17-24 := b31.7, b32.7, b33.7, b34.7, b35.7, b36.7, b37.7, b38.7
25 := b29.7
26 := sb24
27 := b21:b22
28 := b10.7
29 := sb14
)";
// Two ways to centre a byte occur side by side. Rows 0 and 3 subtract 128, so 0x80 is 0 and 0x00
// is -128, whereas rows 2 and 4 use the signed form with 0x80 as -127. The words are scaled by
// 916/10000: 0xFFFF gives about 6003.
constexpr const char* LoganPowerSteeringC1 = R"(
0 := b4 - 128
1 := b6:b7*916/10000
2 := sb2
3 := b3 - 128
4 := sb5
5 := b8:b9*916/10000
6 := b14.7
7 := b10
8 := b11
9 := b12
10 := b13
)";

// Returned by value, since the test registration copies the entries. The two 0D entries share type
// and identifier and differ in the selector, so their names have to tell them apart.
std::vector<ChassisAnswer> ChassisAnswers() {
  return {
      {"Airbag04", 1632, {0x61, 0x04}, 33, Airbag04},
      {"Airbag06", 1632, {0x61, 0x06}, 17, Airbag06},
      {"Airbag08", 1632, {0x61, 0x08}, 13, Airbag08},
      {"Airbag09", 1632, {0x61, 0x09}, 13, Airbag09},
      {"Airbag0B", 1632, {0x61, 0x0B}, 6, Airbag0B},
      {"Airbag0DRecord0", 1632, {0x61, 0x0D, 0x00, 0x00}, 14, Airbag0DRecord0},
      {"Airbag0DRecord1", 1632, {0x61, 0x0D, 0x00, 0x01}, 14, Airbag0DRecord1},
      {"Airbag0C", 1632, {0x61, 0x0C, 0x00, 0x00}, 8, Airbag0C},
      {"PowerSteering01", 1660, {0x61, 0x01}, 40, PowerSteering01},
      {"LoganPowerSteeringC1", 1661, {0x61, 0xC1}, 15, LoganPowerSteeringC1},
  };
}

class RenaultChassisRows : public ::testing::TestWithParam<ChassisAnswer> {};

// Each answer writes exactly the rows its list gives, with the list's values, and reads no byte
// past the answer.
TEST_P(RenaultChassisRows, AnswerWritesItsListedRows) {
  const ChassisAnswer& c = GetParam();
  RowListOracle oracle(c.rows);
  // The call is repeated for each head size because the braces need a fixed number of elements. A
  // head with fewer than two or more than four bytes does not occur in the table; a new entry
  // outside that range needs a branch here.
  if (c.head.size() == 2) {
    testing::ExpectRowsAsListed(c.type, {c.head[0], c.head[1]}, c.length, oracle);
  } else if (c.head.size() == 3) {
    testing::ExpectRowsAsListed(c.type, {c.head[0], c.head[1], c.head[2]}, c.length, oracle);
  } else {
    testing::ExpectRowsAsListed(c.type, {c.head[0], c.head[1], c.head[2], c.head[3]}, c.length,
                                oracle);
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, RenaultChassisRows, ::testing::ValuesIn(ChassisAnswers()),
                         [](const ::testing::TestParamInfo<ChassisAnswer>& info) {
                           return std::string(info.param.name);
                         });

// The airbag unit flags every row it writes.
TEST(RenaultAirbagCan, WrittenRowsAreFlaggedReceived) {
  DecoderHarness harness;
  std::set<std::size_t> written;
  std::set<std::size_t> received;
  // Merges both kinds of rows after each answer. Comparing the two unions at the end shows that
  // the set of flagged rows is the same as the set of written ones, not merely that some flags
  // were set.
  const auto decode = [&](PayloadBuilder answer) {
    harness.Decode(1632, answer.Build());
    const auto rows = harness.WrittenRows();
    written.insert(rows.begin(), rows.end());
    const auto flagged = harness.ReceivedRows();
    received.insert(flagged.begin(), flagged.end());
  };
  // Forty bytes cover the longest of these five answers, 33 for 04. The record answers below are
  // sent with their four fixed bytes, since the selector must be valid for rows to appear.
  for (std::uint8_t id : {0x04, 0x06, 0x08, 0x09, 0x0B}) decode(PayloadBuilder({0x61, id}).Length(40));
  decode(PayloadBuilder({0x61, 0x0D, 0x00, 0x00}).Length(14));
  decode(PayloadBuilder({0x61, 0x0D, 0x00, 0x01}).Length(14));
  decode(PayloadBuilder({0x61, 0x0C, 0x00, 0x00}).Length(8));
  EXPECT_EQ(written, DecoderHarness::Rows(0, 106));
  EXPECT_EQ(received, DecoderHarness::Rows(0, 106));
}

TEST(RenaultAirbagCan, EdgeValues) {
  DecoderHarness harness;
  // Here b3 and b5 are 0x80. Row 17 is -127*0.78 = -99.06 and row 19 is -127*0.52 = -66.04. The
  // next two answers show 0xFF as 0 and 0x7F as +99.06, so the signed form is symmetrical around
  // zero.
  harness.Decode(1632, PayloadBuilder({0x61, 0x06, 0x80, 0x80, 0x00, 0x80}).Length(17).Build());
  EXPECT_PRED2(testing::WithinOneUlp, harness.Row(17), -99.06f);
  EXPECT_PRED2(testing::WithinOneUlp, harness.Row(19), -66.04f);
  harness.Decode(1632, PayloadBuilder({0x61, 0x06, 0x00, 0x00, 0x00, 0xFF}).Length(17).Build());
  EXPECT_EQ(harness.Row(17), 0.0f);
  harness.Decode(1632, PayloadBuilder({0x61, 0x06, 0x00, 0x00, 0x00, 0x7F}).Length(17).Build());
  EXPECT_PRED2(testing::WithinOneUlp, harness.Row(17), 99.06f);
  // Row 104 reads 0x199A = 6554 and divides by 6554. The result is exact, so EXPECT_EQ suffices,
  // while the products with 0.78 need the one-ULP comparison.
  harness.Decode(1632,
                 PayloadBuilder({0x61, 0x0C, 0x00, 0x00, 0x19, 0x9A, 0x00, 0x00}).Build());
  EXPECT_EQ(harness.Row(104), 1.0f);
  EXPECT_EQ(harness.Row(103), 0.0f);
  EXPECT_EQ(harness.Row(106), 0.0f);
}

TEST(RenaultAirbagCan, RecordSelectorPicksTheRows) {
  DecoderHarness harness;
  // The unset data bytes are zero, so rows 96 and 102 show 1 only because they repeat the
  // selector. Rows 89-95 of the other record must not appear.
  harness.Decode(1632, PayloadBuilder({0x61, 0x0D, 0x00, 0x01}).Length(14).Build());
  EXPECT_EQ(harness.WrittenRows(), DecoderHarness::Rows(96, 102));
  EXPECT_EQ(harness.ReceivedRows(), DecoderHarness::Rows(96, 102));
  EXPECT_EQ(harness.Row(96), 1.0f);
  EXPECT_EQ(harness.Row(102), 1.0f);

  DecoderHarness other;
  // Both selector bytes are tested: 00 02 is past the known records, and 01 00 has a valid low
  // byte with a wrong high one. For 0C just 00 00 is accepted, so 00 01, valid for 0D, is refused.
  // An answer that ends after b2 has no complete selector and must not be read as record 0.
  other.Decode(1632, PayloadBuilder({0x61, 0x0D, 0x00, 0x02}).Length(14).Build());
  other.Decode(1632, PayloadBuilder({0x61, 0x0D, 0x01, 0x00}).Length(14).Build());
  other.Decode(1632, PayloadBuilder({0x61, 0x0C, 0x00, 0x01}).Length(8).Build());
  other.Decode(1632, PayloadBuilder({0x61, 0x0C, 0x01, 0x00}).Length(8).Build());
  other.Decode(1632, PayloadBuilder({0x61, 0x0D, 0x00}).Build());
  // Identifiers between and beyond the known ones, with enough bytes for a full answer, so that
  // length cannot be the reason for writing nothing.
  for (std::uint8_t id : {0x05, 0x0A, 0x0E}) {
    other.Decode(1632, PayloadBuilder({0x61, id}).Length(40).Build());
  }
  other.Decode(1632, PayloadBuilder({0x7F, 0x21, 0x12}).Build());
  for (std::size_t row = 0; row <= 106; ++row) {
    EXPECT_EQ(other.Row(row), DecoderHarness::Untouched) << row;
    EXPECT_FALSE(other.Received(row)) << row;
  }
}

// Answer 59: the record count is Round((length - 3) / 4), halves to even; 0000 is skipped.
TEST(RenaultAirbagCan, Answer59ListsWithTheEmptyLine) {
  DecoderHarness harness;
  harness.dtcTexts = {"0130 Датчик"};
  PayloadBuilder three({0x59, 0x02, 0xFF, 0x01, 0x30, 0x00, 0x20, 0x01, 0x30, 0x00, 0x20, 0x01,
                        0x30, 0x00, 0x20});
  // Three full records are given, then the answer is cut to 13 bytes. (13 - 3)/4 is 2.5, and
  // rounding halves to even gives 2, so two lines appear. Ordinary rounding would give 3 and read
  // a record that is partly missing.
  harness.Decode(1632, three.Length(13).Build());
  EXPECT_EQ(harness.display.shownCodes,
            (std::vector<std::string>{"A : 0130 Датчик", "A : 0130 Датчик"}));
  harness.Decode(1632, PayloadBuilder({0x59, 0x02, 0xFF, 0x00, 0x00, 0x00, 0x00}).Build());
  EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{" Ошибки не обнаружены"}));
}

TEST(RenaultPowerSteering, EdgeValues) {
  DecoderHarness harness;
  PayloadBuilder a({0x61, 0x01});
  // b4:b5 is 0x8000, the lowest signed word, and gives -32768/10 in row 0. b2:b3 is 0xFFFF, which
  // is -1, and row 10 becomes -1/256, a value that float holds exactly. b13 and b14 cover the two
  // special signed bytes, -127 and 0.
  a.Length(40).Set(4, 0x80).Set(5, 0x00).Set(13, 0x80).Set(14, 0xFF).Set(2, 0xFF).Set(3, 0xFF);
  harness.Decode(1660, a.Build());
  EXPECT_EQ(harness.Row(0), -3276.8f);
  EXPECT_EQ(harness.Row(2), -127.0f);
  EXPECT_EQ(harness.Row(29), 0.0f);
  EXPECT_EQ(harness.Row(10), -1.0f / 256);
  EXPECT_EQ(harness.WrittenRows(), DecoderHarness::Rows(0, 29)) << "rows 27-29 too";

  DecoderHarness logan;
  // Contrasts the two centring methods on neighbouring bytes: b2 = 0x80 in signed form is -127, b3
  // = 0 less 128 is -128, and b4 = 0xFF less 128 is 127.
  logan.Decode(1661, PayloadBuilder({0x61, 0xC1, 0x80, 0x00, 0xFF}).Length(15).Build());
  EXPECT_EQ(logan.Row(2), -127.0f);
  EXPECT_EQ(logan.Row(3), -128.0f);
  EXPECT_EQ(logan.Row(0), 127.0f);
}

// The units are asked with "18 00 FF 00": answer 58 is listed with the empty-list line besides
// each unit's own listing.
TEST(RenaultPowerSteering, ListsAnswer58AndTheirOwnListing) {
  // Three types share the handling of answer 58 and differ in the rest: 1660 also lists 57, while
  // 1661 and 1662 also list 59. An answer of the other kind has to leave the current list alone,
  // which the later checks show by comparing with the line already there.
  for (std::int32_t type : {1660, 1661, 1662}) {
    DecoderHarness harness;
    harness.dtcTexts = {"03A1 Текст"};
    harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x03, 0xA1, 0xE0}).Build());
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{"MSA : 03A1 Текст"}))
        << type;
    harness.Decode(type, PayloadBuilder({0x58, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{" Ошибки не обнаружены"}))
        << type;
  }
  DecoderHarness steering;
  steering.dtcTexts = {"03A1 Текст"};
  steering.Decode(1660, PayloadBuilder({0x57, 0x01, 0x03, 0xA1, 0x20}).Build());
  EXPECT_EQ(steering.display.shownCodes, (std::vector<std::string>{"A : 03A1 Текст"}));
  // This 59 answer has a single record with code 0000. A type that handled 59 would replace the
  // list by the line for no faults, so the unchanged list shows that 1660 ignores the service.
  steering.Decode(1660, PayloadBuilder({0x59, 0x02, 0xFF, 0x00, 0x00, 0x00, 0x00}).Build());
  EXPECT_EQ(steering.display.shownCodes, (std::vector<std::string>{"A : 03A1 Текст"}))
      << "1660 does not list 59";
  for (std::int32_t type : {1661, 1662}) {
    DecoderHarness harness;
    harness.dtcTexts = {"03A1 Текст"};
    harness.Decode(type, PayloadBuilder({0x59, 0x02, 0xFF, 0x03, 0xA1, 0x00, 0x40}).Build());
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{"S : 03A1 Текст"})) << type;
    harness.Decode(type, PayloadBuilder({0x57, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{"S : 03A1 Текст"})) << type;
  }
}

// Masked values are not shifted here: rows 2-4 are b3&0x01, b3&0x02 and b3&0x04, so a set bit
// shows as 1, 2 or 4 and not as 1 throughout. In b3:b4/10 the word is formed first and then
// divided. Offsets differ slightly between 0100 (3277.7, undivided word) and 0101 (3276.7, after
// /10). Row 38 has no line because it is a signed 32-bit value, which is checked separately.
constexpr ListedIdentifier LadaVestaIdentifiers[] = {
    {0x0100, 5, "0 := b3:b4 - 3277.7"},       {0x0101, 5, "1 := b3:b4/10 - 3276.7"},
    {0x0102, 4, "2-4 := b3&0x01, b3&0x02, b3&0x04"},
    {0x0103, 4, "5 := b3 - 128"},             {0x0104, 5, "6 := b3:b4/10 - 3276.7"},
    {0x0112, 5, "7 := b3:b4/10 - 21"},        {0x0113, 4, "8 := b3 - 128"},
    {0x0115, 4, "9 := b3"},                   {0x0116, 4, "10 := b3"},
    {0x0119, 4, "11 := b3&0x07"},             {0x011A, 4, "12 := b3&0x03"},
    {0x011D, 5, "13 := b3:b4 - 32767"},       {0x011E, 4, "14 := b3"},
    {0x011F, 5, "15 := b3:b4/10 - 21"},       {0x012A, 4, "16 := b3&0x01"},
    {0x012C, 4, "17 := b3 - 128"},            {0x012D, 4, "18 := b3*2 - 51"},
    {0x012E, 4, "19 := b3*2 - 51"},           {0x012F, 5, "20 := b3:b4*256/65535"},
    {0x0131, 4, "21 := b3&0x01"},             {0x0151, 4, "22 := b3&0x01"},
    {0x015A, 4, "23 := b3&0x01"},             {0x0160, 4, "24 := b3"},
    {0x0162, 4, "25 := b3"},                  {0x0164, 4, "26 := b3&0x03"},
    {0x0165, 4, "27 := b3&0x03"},             {0x0166, 4, "28 := b3&0x03"},
    {0x0168, 4, "29 := b3"},                  {0x0169, 4, "30 := b3"},
    {0x0170, 4, "31 := b3/2 + 12"},           {0x0171, 4, "32 := b3&0x01"},
    {0x0172, 4, "33 := b3/2 + 12"},           {0x0173, 4, "34 := b3/2"},
    {0x017D, 4, "35 := b3&0x03"},             {0x0182, 4, "36 := b3&0x01"},
    {0x0185, 5, "37 := b3:b4/10 - 3276.7"},   {0x01BE, 4, "39 := b3&0x03"},
    {0x0204, 5, "40 := b3:b4/100"},           {0x0501, 4, "41 := b3&0x03"},
    {0x0503, 4, "42 := b3&0x03"},
};

// Shares the entry type and the loop with the EMS3130 and climate tables. The rows come to 42 out
// of 43, with row 38 left to the next test.
TEST(LadaVestaPowerSteering, EveryIdentifierWritesItsListedRows) {
  for (const ListedIdentifier& c : LadaVestaIdentifiers) {
    SCOPED_TRACE(::testing::Message() << "62 " << std::hex << c.identifier);
    testing::ExpectRowsAsListed(1662,
                                {0x62, static_cast<std::uint8_t>(c.identifier >> 8),
                                 static_cast<std::uint8_t>(c.identifier & 0xFF)},
                                c.length, RowListOracle(c.rows));
  }
}

TEST(LadaVestaPowerSteering, EdgeValues) {
  DecoderHarness harness;
  harness.Decode(1662, PayloadBuilder({0x62, 0x01, 0x00, 0x00, 0x00}).Build());
  EXPECT_PRED2(testing::WithinOneUlp, harness.Row(0), -3277.7f);
  harness.Decode(1662, PayloadBuilder({0x62, 0x01, 0x01, 0x00, 0x00}).Build());
  EXPECT_PRED2(testing::WithinOneUlp, harness.Row(1), -3276.7f);
  harness.Decode(1662, PayloadBuilder({0x62, 0x01, 0x2D, 0x00}).Build());
  EXPECT_EQ(harness.Row(18), -51.0f);
  // Four data bytes form a signed 32-bit number in hundredths: FF FF FF 9C is -100 and gives -1.
  // The largest positive value, 7F FF FF FF, is 2147483647 and gives 21474836.47, which float can
  // only approximate, so that check allows one ULP.
  harness.Decode(1662, PayloadBuilder({0x62, 0x01, 0x92, 0xFF, 0xFF, 0xFF, 0x9C}).Build());
  EXPECT_EQ(harness.Row(38), -1.0f);
  harness.Decode(1662, PayloadBuilder({0x62, 0x01, 0x92, 0x7F, 0xFF, 0xFF, 0xFF}).Build());
  EXPECT_PRED2(testing::WithinOneUlp, harness.Row(38), 21474836.47f);

  DecoderHarness none;
  none.Decode(1662, PayloadBuilder({0x62, 0x01, 0x05, 0x12, 0x34}).Build());
  // Three of the four bytes are not enough. A decoder that filled the gap with zero would produce
  // a number that looks real but is wrong.
  none.Decode(1662, PayloadBuilder({0x62, 0x01, 0x92, 0xFF, 0xFF, 0xFF}).Build());  // b6 missing
  none.Decode(1662, PayloadBuilder({0x61, 0x01}).Length(40).Build());
  for (std::size_t row = 0; row <= 42; ++row) {
    EXPECT_EQ(none.Row(row), DecoderHarness::Untouched) << row;
  }
}

// The all-wheel-drive identifiers and the rows each writes, per version.
struct AwdIdentifier {
  // Carries the type in each entry, since the two versions share most identifiers but not row
  // numbers or, in places, lengths. The CAN ABS table uses the same struct.
  std::int32_t type;
  std::uint16_t identifier;
  std::size_t length;
  // Several assignments separated by line breaks, one row or range on each line.
  const char* rows;
};

// Entries stand in pairs so that the two versions can be compared. Most differ just in row
// numbers, but some differ in meaning: for 3020 the byte is unsigned in 1670 and signed in 1671,
// for 300B the offsets are 400 against 25, and 3012 has one byte less in 1671. The entries at the
// end exist for 1671 alone. Some bytes go to two rows, as in 3041, where b3 fills both 101 and
// 212.
constexpr AwdIdentifier AwdIdentifiers[] = {
    {1670, 0x3001, 4, "0 := b3*0.1"},
    {1671, 0x3001, 4, "0 := b3*0.1"},
    {1670, 0x3002, 4, "5 := b3"},
    {1671, 0x3002, 4, "5 := b3"},
    {1670, 0x3004, 5, "342 := b3\n343 := b4"},
    {1671, 0x3004, 5, "365 := b3\n366 := b4"},
    {1670, 0x3005, 6, "6 := b3\n7 := b4\n8 := b5"},
    {1671, 0x3005, 6, "6 := b3\n7 := b4\n8 := b5"},
    {1670, 0x3006, 7, "9 := b3*10\n10 := b4*10\n11 := b5*10\n12 := b6*10"},
    {1671, 0x3006, 7, "9 := b3*10\n10 := b4*10\n11 := b5*10\n12 := b6*10"},
    {1670, 0x300C, 4, "352 := b3"},
    {1671, 0x300C, 4, "24 := b3"},
    {1670, 0x300D, 4, "21 := b3"},
    {1671, 0x300D, 4, "25 := b3"},
    {1670, 0x3011, 7, "22 := s3:4*0.5 - 400\n23 := b5\n24 := b6"},
    {1671, 0x3011, 7, "31 := s3:4*0.5 - 400\n32 := b5\n33 := b6"},
    {1670, 0x3021, 5, "30 := s3:4"},
    {1671, 0x3021, 5, "38 := s3:4"},
    {1670, 0x3022, 4, "31 := b3"},
    {1671, 0x3022, 4, "39 := b3"},
    {1670, 0x3023, 4, "32 := b3"},
    {1671, 0x3023, 4, "40 := b3"},
    {1670, 0x3024, 5, "33 := b3\n34 := b4"},
    {1671, 0x3024, 5, "41 := b3\n42 := b4"},
    {1670, 0x3025, 9, "35 := b3:b4\n36 := s5:6*0.5\n37 := s7:8*0.001"},
    {1671, 0x3025, 9, "43 := b3:b4\n44 := s5:6*0.5\n45 := s7:8*0.001"},
    {1670, 0x3026, 4, "38 := b3"},
    {1671, 0x3026, 4, "46 := b3"},
    {1670, 0x3028, 4, "39 := b3"},
    {1671, 0x3028, 4, "48 := b3"},
    {1670, 0x3029, 5, "40 := s3:4"},
    {1671, 0x3029, 5, "49 := s3:4"},
    {1670, 0x302B, 4, "41 := b3"},
    {1671, 0x302B, 4, "50 := b3"},
    {1670, 0x302C, 5, "42 := b3*10\n43 := b4*0.1"},
    {1671, 0x302C, 5, "51 := b3*10\n52 := b4*0.1"},
    {1670, 0x3030, 7, "1 := b3*0.1\n2 := b4*0.1\n3 := b5*2 - 100\n4 := b6*2 - 100\n206 := (b3>>7)&0x0F"},
    {1671, 0x3030, 7, "1 := b3*0.1\n2 := b4*0.1\n3 := b5*2 - 100\n4 := b6*2 - 100\n215 := (b3>>7)&0x0F"},
    {1670, 0x3031, 11, "44 := b3\n45 := b4\n46 := b5\n47 := b6\n48 := b7\n49 := b8\n50 := b9\n51 := b10\n340 := b3"},
    {1671, 0x3031, 11, "53 := b3\n54 := b4\n55 := b5\n56 := b6\n57 := b7\n58 := b8\n59 := b9\n60 := b10\n363 := b3"},
    {1670, 0x3032, 11, "52 := b3\n53 := b4\n54 := b5\n55 := b6\n56 := b7\n57 := b8\n58 := b9\n59 := b10\n341 := b3"},
    {1671, 0x3032, 11, "61 := b3\n62 := b4\n63 := b5\n64 := b6\n65 := b7\n66 := b8\n67 := b9\n68 := b10\n364 := b3"},
    {1670, 0x3033, 11, "60 := b3\n61 := b4\n62 := b5\n63 := b6\n64 := b7\n65 := b8\n66 := b9\n67 := b10"},
    {1671, 0x3033, 11, "69 := b3\n70 := b4\n71 := b5\n72 := b6\n73 := b7\n74 := b8\n75 := b9\n76 := b10"},
    {1670, 0x3034, 7, "68 := b3:b4\n69 := b5:b6\n207 := (b3>>7)&0x0F"},
    {1671, 0x3034, 7, "77 := b3:b4\n78 := b5:b6\n216 := (b3>>7)&0x0F"},
    {1670, 0x3035, 15, "70 := b3*10\n71 := b4*10\n72 := b5*10\n73 := b6*10\n74 := b7*10\n75 := b8*10\n76 := b9*10\n77 := b10*10\n78 := b11\n79 := b12\n80 := b13\n81 := b14\n208 := (b3:b4>>4)&0xFFF"},
    {1671, 0x3035, 15, "79 := b3*10\n80 := b4*10\n81 := b5*10\n82 := b6*10\n83 := b7*10\n84 := b8*10\n85 := b9*10\n86 := b10*10\n87 := b11\n88 := b12\n89 := b13\n90 := b14\n217 := (b3:b4>>4)&0xFFF"},
    {1670, 0x3036, 9, "82 := b3*10\n83 := b4*10\n84 := b5*2 - 100\n85 := b6*2 - 100\n86 := b7\n87 := b8"},
    {1671, 0x3036, 9, "91 := b3*10\n92 := b4*10\n93 := b5*2 - 100\n94 := b6*2 - 100\n95 := b7\n96 := b8"},
    {1670, 0x3037, 11, "88 := b3*100\n89 := b4*100\n90 := b5*100\n91 := b6*100\n92 := b7*100\n93 := b8*100\n94 := b9*100\n95 := b10*100\n209 := b3"},
    {1671, 0x3037, 11, "97 := b3*100\n98 := b4*100\n99 := b5*100\n100 := b6*100\n101 := b7*100\n102 := b8*100\n103 := b9*100\n104 := b10*100\n218 := b3"},
    {1670, 0x3038, 11, "297 := b3\n322 := b3\n323 := b4\n324 := b5\n325 := b6\n326 := b7\n327 := b8\n328 := b9\n329 := b10"},
    {1671, 0x3038, 11, "316 := b3\n341 := b3\n342 := b4\n343 := b5\n344 := b6\n345 := b7\n346 := b8\n347 := b9\n348 := b10"},
    {1670, 0x3039, 5, "96 := b3\n97 := b4\n210 := (b3>>7)&0x03"},
    {1671, 0x3039, 5, "105 := b3\n106 := b4\n219 := (b3>>7)&0x03"},
    {1670, 0x303A, 5, "98 := b3\n99 := b4\n211 := (b3>>7)&0x03"},
    {1671, 0x303A, 5, "107 := b3\n108 := b4\n220 := (b3>>7)&0x03"},
    {1670, 0x303B, 4, "205 := b3"},
    {1671, 0x303B, 4, "214 := b3"},
    {1670, 0x303C, 4, "278 := b3"},
    {1671, 0x303C, 4, "297 := b3"},
    {1670, 0x303D, 11, "280 := b3\n281 := b4\n282 := b5\n283 := b6\n284 := b7\n285 := b8\n286 := b9\n287 := b10"},
    {1671, 0x303D, 11, "299 := b3\n300 := b4\n301 := b5\n302 := b6\n303 := b7\n304 := b8\n305 := b9\n306 := b10"},
    {1670, 0x303E, 11, "330 := b3\n331 := b4\n332 := b5\n333 := b6\n334 := b7\n335 := b8\n336 := b9\n337 := b10"},
    {1671, 0x303E, 11, "349 := b3\n350 := b4\n351 := b5\n352 := b6\n353 := b7\n354 := b8\n355 := b9\n356 := b10"},
    {1670, 0x303F, 5, "344 := b3\n345 := b4"},
    {1671, 0x303F, 5, "367 := b3\n368 := b4"},
    {1670, 0x3040, 4, "100 := b3"},
    {1671, 0x3040, 4, "109 := b3"},
    {1670, 0x3041, 4, "101 := b3\n212 := b3"},
    {1671, 0x3041, 4, "110 := b3\n221 := b3"},
    {1670, 0x3042, 4, "102 := b3"},
    {1671, 0x3042, 4, "111 := b3"},
    {1670, 0x3043, 8, "103 := b3:b4\n104 := b5:b6\n105 := b7\n213 := (b3>>7)&0x1F"},
    {1671, 0x3043, 8, "112 := b3:b4\n113 := b5:b6\n114 := b7\n222 := (b3>>7)&0x1F"},
    {1670, 0x3044, 17, "106 := b3:b4*0.01\n107 := b5:b6*0.01\n108 := b7:b8*0.01\n109 := b9:b10*0.01\n110 := b11:b12*0.01\n111 := b13:b14*0.01\n112 := b15:b16*0.01\n214 := (b3:b4>>2)&0x3FFF"},
    {1671, 0x3044, 17, "115 := b3:b4*0.01\n116 := b5:b6*0.01\n117 := b7:b8*0.01\n118 := b9:b10*0.01\n119 := b11:b12*0.01\n120 := b13:b14*0.01\n121 := b15:b16*0.01\n223 := (b3:b4>>2)&0x3FFF"},
    {1670, 0x3045, 4, "113 := b3\n215 := b3.7"},
    {1671, 0x3045, 4, "122 := b3\n224 := b3.7"},
    {1670, 0x3046, 5, "114 := b3:b4\n216 := (b3>>7)&0x03"},
    {1671, 0x3046, 5, "123 := b3:b4\n225 := (b3>>7)&0x03"},
    {1670, 0x3048, 7, "115 := b3\n116 := b4:b5\n117 := b6\n217 := (b3>>7)&0x0F"},
    {1671, 0x3048, 7, "124 := b3\n125 := b4:b5\n126 := b6\n226 := (b3>>7)&0x0F"},
    {1670, 0x3049, 23, "118 := b3:b4\n119 := b5:b6\n120 := b7:b8\n121 := b9:b10\n122 := b11:b12\n123 := b13:b14\n124 := b15:b16\n125 := b17:b18\n126 := b19:b20\n127 := b21:b22\n218 := (b3:b4:b5>>4)&0xFFFFF"},
    {1671, 0x3049, 23, "127 := b3:b4\n128 := b5:b6\n129 := b7:b8\n130 := b9:b10\n131 := b11:b12\n132 := b13:b14\n133 := b15:b16\n134 := b17:b18\n135 := b19:b20\n136 := b21:b22\n227 := (b3:b4:b5>>4)&0xFFFFF"},
    {1670, 0x304A, 27, "128 := s3:4*0.01\n129 := s5:6*0.01\n130 := s7:8*0.01\n131 := s9:10*0.01\n132 := s11:12*0.01\n133 := s13:14*0.01\n134 := s15:16*0.01\n135 := s17:18*0.01\n136 := s19:20*0.01\n137 := s21:22*0.01\n138 := s23:24*0.01\n139 := s25:26*0.01\n219 := b3*65536 + b4*256 + b5"},
    {1671, 0x304A, 27, "137 := s3:4*0.01\n138 := s5:6*0.01\n139 := s7:8*0.01\n140 := s9:10*0.01\n141 := s11:12*0.01\n142 := s13:14*0.01\n143 := s15:16*0.01\n144 := s17:18*0.01\n145 := s19:20*0.01\n146 := s21:22*0.01\n147 := s23:24*0.01\n148 := s25:26*0.01\n228 := b3*65536 + b4*256 + b5"},
    {1670, 0x304B, 27, "140 := s3:4*0.01\n141 := s5:6*0.01\n142 := s7:8*0.01\n143 := s9:10*0.01\n144 := s11:12*0.01\n145 := s13:14*0.01\n146 := s15:16*0.01\n147 := s17:18*0.01\n148 := s19:20*0.01\n149 := s21:22*0.01\n150 := s23:24*0.01\n151 := s25:26*0.01\n220 := b3*65536 + b4*256 + b5"},
    {1671, 0x304B, 27, "149 := s3:4*0.01\n150 := s5:6*0.01\n151 := s7:8*0.01\n152 := s9:10*0.01\n153 := s11:12*0.01\n154 := s13:14*0.01\n155 := s15:16*0.01\n156 := s17:18*0.01\n157 := s19:20*0.01\n158 := s21:22*0.01\n159 := s23:24*0.01\n160 := s25:26*0.01\n229 := b3*65536 + b4*256 + b5"},
    {1670, 0x304C, 17, "152 := b3:b4\n153 := b5:b6\n154 := b7:b8\n155 := b9:b10\n156 := b11:b12\n157 := b13:b14\n158 := b15:b16\n221 := (b3:b4>>2)&0x3FFF"},
    {1671, 0x304C, 17, "161 := b3:b4\n162 := b5:b6\n163 := b7:b8\n164 := b9:b10\n165 := b11:b12\n166 := b13:b14\n167 := b15:b16\n230 := (b3:b4>>2)&0x3FFF"},
    {1670, 0x304D, 5, "159 := b3:b4\n225 := (b3>>7)&0x03"},
    {1671, 0x304D, 5, "168 := b3:b4\n234 := (b3>>7)&0x03"},
    {1670, 0x304E, 4, "160 := b3\n222 := b3.7"},
    {1671, 0x304E, 4, "169 := b3\n231 := b3.7"},
    {1670, 0x304F, 7, "161 := b3:b4\n162 := b5:b6\n223 := (b3>>7)&0x0F"},
    {1671, 0x304F, 7, "170 := b3:b4\n171 := b5:b6\n232 := (b3>>7)&0x0F"},
    {1670, 0x3050, 4, "338 := b3\n339 := b3"},
    {1671, 0x3050, 4, "361 := b3\n362 := b3"},
    {1670, 0x3051, 15, "241 := (b3:b4>>4)&0xFFF\n242 := s3:4\n243 := b5:b6\n244 := b7:b8\n245 := b9:b10\n246 := b11\n247 := b12\n248 := b13:b14*0.01"},
    {1671, 0x3051, 15, "254 := (b3:b4>>4)&0xFFF\n255 := s3:4\n256 := b5:b6\n257 := b7:b8\n258 := b9:b10\n259 := b11\n260 := b12\n261 := b13:b14*0.01"},
    {1670, 0x3052, 6, "171 := b3*0.1\n172 := b4*0.1\n173 := b5*0.01"},
    {1671, 0x3052, 6, "180 := b3*0.1\n181 := b4*0.1\n182 := b5*0.01"},
    {1670, 0x3053, 18, "163 := b3:b4\n164 := b8:b9\n165 := b5\n166 := b6:b7\n167 := b10:b11*0.01\n168 := b16:b17\n169 := b14:b15\n170 := b12:b13*0.01"},
    {1671, 0x3053, 18, "172 := b3:b4\n173 := b8:b9\n174 := b5\n175 := b6:b7\n176 := b10:b11*0.01\n177 := b16:b17\n178 := b14:b15\n179 := b12:b13*0.01"},
    {1670, 0x3054, 7, "174 := s3:4\n175 := s5:6"},
    {1671, 0x3054, 7, "183 := s3:4\n184 := s5:6"},
    {1670, 0x3055, 33, "176 := b3:b4\n177 := b5:b6\n178 := b7:b8\n179 := b9:b10\n180 := b11:b12*0.01\n181 := b13:b14*0.01\n182 := b15:b16*0.01\n183 := b17:b18*0.01\n184 := s19:20*0.01\n185 := s21:22*0.01\n186 := s27:28*0.01\n187 := s29:30*0.01\n188 := b31:b32\n189 := s23:24*0.01\n190 := s25:26*0.01"},
    {1671, 0x3055, 33, "185 := b3:b4\n186 := b5:b6\n187 := b7:b8\n188 := b9:b10\n189 := b11:b12*0.01\n190 := b13:b14*0.01\n191 := b15:b16*0.01\n192 := b17:b18*0.01\n193 := s19:20*0.01\n194 := s21:22*0.01\n195 := s27:28*0.01\n196 := s29:30*0.01\n197 := b31:b32\n198 := s23:24*0.01\n199 := s25:26*0.01"},
    {1670, 0x3056, 4, "191 := b3"},
    {1671, 0x3056, 4, "200 := b3"},
    {1670, 0x3057, 13, "269 := (b3:b4>>6)&0x3FF\n270 := b3\n271 := b4\n272 := b5\n273 := b6*0.005\n274 := b7*0.001\n275 := b8:b9\n276 := b10\n277 := b11:b12"},
    {1671, 0x3057, 13, "288 := (b3:b4>>6)&0x3FF\n289 := b3\n290 := b4\n291 := b5\n292 := b6*0.005\n293 := b7*0.001\n294 := b8:b9\n295 := b10\n296 := b11:b12"},
    {1670, 0x3058, 31, "298 := b3:b4\n299 := b5:b6\n300 := b7:b8\n301 := b9:b10\n302 := b11:b12\n303 := b13:b14\n304 := b15:b16\n305 := b17:b18\n306 := b19:b20\n307 := b21:b22\n308 := b23:b24\n309 := s25:26\n310 := s27:28\n311 := s29:30\n312 := b3*256"},
    {1671, 0x3058, 31, "317 := b3:b4\n318 := b5:b6\n319 := b7:b8\n320 := b9:b10\n321 := b11:b12\n322 := b13:b14\n323 := b15:b16\n324 := b17:b18\n325 := b19:b20\n326 := b21:b22\n327 := b23:b24\n328 := s25:26\n329 := s27:28\n330 := s29:30\n331 := b3*256"},
    {1670, 0x3059, 19, "313 := b3:b4\n314 := b5:b6\n315 := b7:b8\n316 := b9:b10\n317 := b11:b12\n318 := b13:b14\n319 := b15:b16\n320 := b17:b18\n321 := b3:b4"},
    {1671, 0x3059, 19, "332 := b3:b4\n333 := b5:b6\n334 := b7:b8\n335 := b9:b10\n336 := b11:b12\n337 := b13:b14\n338 := b15:b16\n339 := b17:b18\n340 := b3:b4"},
    {1670, 0x305A, 17, "192 := s3:4*0.0001\n193 := s5:6*0.0001\n194 := s7:8*0.0001\n195 := s9:10*0.0001\n196 := s11:12*0.0001\n197 := b13*0.01\n198 := b14*0.01\n199 := b15*0.01\n200 := b16*0.01"},
    {1671, 0x305A, 17, "201 := s3:4*0.0001\n202 := s5:6*0.0001\n203 := s7:8*0.0001\n204 := s9:10*0.0001\n205 := s11:12*0.0001\n206 := b13*0.01\n207 := b14*0.01\n208 := b15*0.01\n209 := b16*0.01"},
    {1670, 0x305B, 12, "249 := (b3:b4>>7)&0x1FF\n288 := b3\n289 := b4*0.5\n290 := b5.7\n291 := b6*10\n292 := b7*0.5\n293 := b8\n294 := b9*0.1\n295 := b10\n296 := b11"},
    {1671, 0x305B, 12, "262 := (b3:b4>>7)&0x1FF\n307 := b3\n308 := b4*0.5\n309 := b5.7\n310 := b6*10\n311 := b7*0.5\n312 := b8\n313 := b9*0.1\n314 := b10\n315 := b11"},
    {1670, 0x305C, 40, "231 := (b3>>7)&0x0F\n232 := (b7>>7)&0x0F\n233 := (b11>>7)&0x0F\n234 := (b15>>7)&0x0F\n235 := (b19>>7)&0x0F\n236 := (b23>>7)&0x0F\n237 := (b27>>7)&0x0F\n238 := (b31>>7)&0x0F\n239 := (b35>>7)&0x0F\n240 := (b39>>7)&0x0F"},
    {1671, 0x305C, 40, "240 := (b3>>7)&0x0F\n241 := (b7>>7)&0x0F\n242 := (b11>>7)&0x0F\n243 := (b15>>7)&0x0F\n244 := (b19>>7)&0x0F\n245 := (b23>>7)&0x0F\n246 := (b27>>7)&0x0F\n247 := (b31>>7)&0x0F\n248 := (b35>>7)&0x0F\n249 := (b39>>7)&0x0F"},
    {1670, 0x305D, 12, "226 := (b3>>7)&0x03\n227 := (b5>>7)&0x03\n228 := (b7>>7)&0x03\n229 := (b9>>7)&0x03\n230 := (b11>>7)&0x03"},
    {1671, 0x305D, 12, "235 := (b3>>7)&0x03\n236 := (b5>>7)&0x03\n237 := (b7>>7)&0x03\n238 := (b9>>7)&0x03\n239 := (b11>>7)&0x03"},
    {1670, 0x305E, 9, "201 := b3*5\n202 := b4*5\n203 := b5:b6*0.0417\n204 := b7:b8*0.0417"},
    {1671, 0x305E, 9, "210 := b3*5\n211 := b4*5\n212 := b5:b6*0.0417\n213 := b7:b8*0.0417"},
    {1670, 0x305F, 4, "279 := b3.7"},
    {1671, 0x305F, 4, "298 := b3.7"},
    {1670, 0x3008, 4, "224 := sb3"},
    {1671, 0x3008, 4, "233 := b3"},
    {1670, 0x300A, 5, "13 := b3:b4/8"},
    {1671, 0x300A, 4, "16 := b3"},
    {1670, 0x300B, 15, "14 := b3:b4/8\n15 := s5:6*0.5 - 400\n16 := s7:8*0.5 - 400\n17 := b9\n18 := b10\n19 := s11:12 - 40\n20 := s13:14 - 40"},
    {1671, 0x300B, 15, "17 := b3:b4\n18 := s5:6*0.5 - 25\n19 := s7:8*0.5 - 25\n20 := b9\n21 := b10\n22 := s11:12\n23 := s13:14"},
    {1670, 0x3010, 8, "346 := b3*6\n347 := b5\n348 := b6\n349 := b7\n350 := b4"},
    {1671, 0x3010, 8, "27 := b3:b4\n28 := b5\n29 := b6\n30 := b7"},
    {1670, 0x3012, 7, "25 := b3*10\n26 := b4\n27 := b6\n28 := b5"},
    {1671, 0x3012, 6, "34 := b3*10\n35 := b4\n36 := b5"},
    {1670, 0x3013, 5, "351 := b3:b4/8"},
    {1671, 0x3013, 5, "369 := b3:b4"},
    {1670, 0x3020, 4, "29 := b3*2 - 60"},
    {1671, 0x3020, 4, "37 := sb3*2 - 60"},
    {1670, 0x302D, 7, "250-259 := b3.0, b3.1, b3.2, b3.3, b3.4, b3.5, b3.6, b3.7, b4.0, b4.1\n260-268 := b4.2, b4.3, b4.4, b4.7, b5.0, b5.4, b5.5, b5.7, b6.0"},
    {1671, 0x302D, 7, "263-272 := b3.0, b3.1, b3.2, b3.3, b3.4, b3.5, b3.6, b3.7, b4.0, b4.1\n273-281 := b4.2, b4.3, b4.4, b4.7, b5.0, b5.4, b5.5, b5.7, b6.0\n282-287 := b6.1, b6.6, b6.3, b6.4, b6.5, b6.2"},
    {1671, 0x3009, 6, "13-15 := b3, b4, b5"},
    {1671, 0x300F, 4, "26 := b3"},
    {1671, 0x3027, 4, "47 := b3"},
    {1671, 0x302A, 4, "358 := b3*0.1 - 5"},
    {1671, 0x302E, 4, "250-253 := b3.0, b3.1, b3.2, (b3>>5)&0x07"},
    {1671, 0x302F, 5, "359 := b3\n360 := b4"},
    {1671, 0xF194, 5, "357 := b3:b4"},
};

// Every identifier writes exactly the rows its lines give, with their values, and reads no byte
// past the answer; v.1 flags each row it writes.
TEST(RenaultAwd, EveryIdentifierWritesItsListedRows) {
  for (const AwdIdentifier& c : AwdIdentifiers) {
    SCOPED_TRACE(::testing::Message() << c.type << " 62 " << std::hex << c.identifier);
    // Split once and used for both checks below, the helper with the oracle and the harness that
    // looks at the flags.
    const std::uint8_t high = static_cast<std::uint8_t>(c.identifier >> 8);
    const std::uint8_t low = static_cast<std::uint8_t>(c.identifier & 0xFF);
    const RowListOracle oracle(c.rows);
    testing::ExpectRowsAsListed(c.type, {0x62, high, low}, c.length, oracle);
    // The helper call covers rows and values. A separate decode is needed for the received flags,
    // which the two versions treat differently.
    DecoderHarness harness;
    harness.Decode(c.type, PayloadBuilder({0x62, high, low}).Length(c.length).Build());
    std::set<std::size_t> listed;
    for (const auto& [row, expression] : oracle.Rows()) listed.insert(static_cast<std::size_t>(row));
    // For 1671 the flagged rows must equal the listed ones; for 1670 the set must be empty.
    // Comparing whole sets catches a flag on a row that was not written as well as a missing one.
    EXPECT_EQ(harness.ReceivedRows(), c.type == 1671 ? listed : std::set<std::size_t>{});
  }
}

// Every row of each version has exactly one source: 353 rows of v.2, 370 of v.1.
TEST(RenaultAwd, EveryRowOfTheTypeIsWritten) {
  // Counts and not last rows, so the range below ends at count - 1. The identifiers are spread
  // over both types in one table, hence the filter at the top of the loop.
  for (const auto& [type, count] : {std::pair{1670, 353}, std::pair{1671, 370}}) {
    std::set<std::size_t> written;
    std::size_t total = 0;
    for (const AwdIdentifier& c : AwdIdentifiers) {
      if (c.type != type) continue;
      // With one harness for each answer and 40 bytes, the length of 305C, which is the longest,
      // rows can be added up. Equality of both the union and the total means that the rows are
      // complete and that no row has two sources.
      DecoderHarness harness;
      harness.Decode(type, PayloadBuilder({0x62, static_cast<std::uint8_t>(c.identifier >> 8),
                                           static_cast<std::uint8_t>(c.identifier & 0xFF)})
                               .Length(40)
                               .Build());
      const auto rows = harness.WrittenRows();
      total += rows.size();
      written.insert(rows.begin(), rows.end());
    }
    EXPECT_EQ(written, DecoderHarness::Rows(0, static_cast<std::size_t>(count - 1))) << type;
    EXPECT_EQ(total, static_cast<std::size_t>(count)) << type;
  }
}

TEST(RenaultAwd, EdgeValues) {
  struct Case {
    const char* name;
    std::int32_t type;
    PayloadBuilder answer;
    std::size_t row;
    float value;
  };
  // Most inputs are sent to both versions to show where they part. For 3008 the byte 0x80 is -127
  // in 1670 and 128 in 1671. For 3020 the byte 0xFF gives 255*2 - 60 = 450 in the first and 0*2 -
  // 60 = -60 in the second. The signed word 0x8000 in 3011 gives -16384 - 400. The top fields drop
  // four bits: AB CD becomes 0xABC = 2748.
  const std::vector<Case> cases = {
      {"3011 v.2", 1670, PayloadBuilder({0x62, 0x30, 0x11, 0x80, 0x00, 0, 0}), 22, -16784.0f},
      {"3011 v.1", 1671, PayloadBuilder({0x62, 0x30, 0x11, 0x80, 0x00, 0, 0}), 31, -16784.0f},
      {"3008 v.2", 1670, PayloadBuilder({0x62, 0x30, 0x08, 0x80}), 224, -127.0f},
      {"3008 v.1", 1671, PayloadBuilder({0x62, 0x30, 0x08, 0x80}), 233, 128.0f},
      {"3020 v.2", 1670, PayloadBuilder({0x62, 0x30, 0x20, 0xFF}), 29, 450.0f},
      {"3020 v.1", 1671, PayloadBuilder({0x62, 0x30, 0x20, 0xFF}), 37, -60.0f},
      {"3058 v.2", 1670, PayloadBuilder({0x62, 0x30, 0x58, 0x12}).Length(31), 312, 4608.0f},
      {"3058 v.1", 1671, PayloadBuilder({0x62, 0x30, 0x58, 0x12}).Length(31), 331, 4608.0f},
      {"F194 v.1", 1671, PayloadBuilder({0x62, 0xF1, 0x94, 0x12, 0x34}), 357, 4660.0f},
      {"3035 top field", 1670, PayloadBuilder({0x62, 0x30, 0x35, 0xAB, 0xCD}).Length(15), 208,
       2748.0f},
      {"3049 top field", 1671,
       PayloadBuilder({0x62, 0x30, 0x49, 0xAB, 0xCD, 0xEF}).Length(23), 227, 0xABCDE},
      {"3031 repeats b3", 1670, PayloadBuilder({0x62, 0x30, 0x31, 0x42}).Length(11), 340, 66.0f},
  };
  for (const Case& c : cases) {
    DecoderHarness harness;
    harness.Decode(c.type, c.answer.Build());
    EXPECT_PRED2(testing::WithinOneUlp, harness.Row(c.row), c.value) << c.name;
  }
}

TEST(RenaultAwd, UnknownAnswersWriteNothing) {
  DecoderHarness harness;
  // These identifiers are valid for 1671 but not for 1670, so they show that the decoder looks at
  // the version and does not accept the union of both tables. F194 below is another of that kind.
  for (std::uint8_t id : {0x09, 0x0F, 0x27, 0x2A, 0x2E, 0x2F}) {
    harness.Decode(1670, PayloadBuilder({0x62, 0x30, id}).Length(40).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << static_cast<int>(id);
  }
  harness.Decode(1670, PayloadBuilder({0x62, 0xF1, 0x94, 0x12, 0x34}).Build());
  EXPECT_TRUE(harness.WrittenRows().empty());
  for (std::int32_t type : {1670, 1671}) {
    // Here the low byte 01 is known under 30 but the high byte is 31. The next answer has service
    // 61 with the right-looking bytes behind it. Both parts of the header have to match.
    harness.Decode(type, PayloadBuilder({0x62, 0x31, 0x01}).Length(40).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << type;
    harness.Decode(type, PayloadBuilder({0x61, 0x30, 0x01}).Length(40).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << type;
  }
}

TEST(RenaultAwd, Answer59ListsWithTheEmptyLine) {
  for (std::int32_t type : {1670, 1671}) {
    DecoderHarness harness;
    // Status 80 gives M, and as no texts are loaded the code appears with the unknown-fault
    // wording. The second answer has no records and replaces this line by the one for no faults.
    harness.Decode(type, PayloadBuilder({0x59, 0x02, 0xFF, 0x01, 0x30, 0x00, 0x80}).Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"M : 0130 - Неизвестная ошибка"}));
    harness.Decode(type, PayloadBuilder({0x59, 0x02, 0xFF}).Build());
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{" Ошибки не обнаружены"}));
  }
}

// The CAN ABS identifiers (except the 32-bit fields of 4B 06 and 4B 09, checked by value).
constexpr AwdIdentifier AbsCanIdentifiers[] = {
    {1691, 0x012F, 4, "0 := b3*0.1"},
    {1692, 0x012F, 4, "0 := b3*0.1"},
    {1691, 0x4B0B, 4, "1 := b3*0.02 - 2.54"},
    {1692, 0x4B0B, 4, "1 := b3*0.02 - 2.54"},
    {1691, 0x4B00, 5, "2 := (b3:b4)*0.01"},
    {1692, 0x4B00, 5, "2 := (b3:b4)*0.01"},
    {1691, 0x4B01, 5, "3 := (b3:b4)*0.01"},
    {1692, 0x4B01, 5, "3 := (b3:b4)*0.01"},
    {1691, 0x4B02, 5, "4 := (b3:b4)*0.01"},
    {1692, 0x4B02, 5, "4 := (b3:b4)*0.01"},
    {1691, 0x4B03, 5, "5 := (b3:b4)*0.01"},
    {1692, 0x4B03, 5, "5 := (b3:b4)*0.01"},
    {1691, 0x4B04, 5, "6 := (b3:b4)*0.01"},
    {1692, 0x4B04, 5, "6 := (b3:b4)*0.01"},
    {1691, 0x4B0C, 5, "11 := (b3:b4)*0.2 - 6553.4"},
    {1692, 0x4B0C, 5, "11 := (b3:b4)*0.2 - 6553.4"},
    {1691, 0x4B34, 4, "12 := b3"},
    {1692, 0x4B34, 4, "12 := b3"},
    {1691, 0x4B36, 4, "13 := b3*0.2 - 25.4"},
    {1692, 0x4B36, 4, "13 := b3*0.2 - 25.4"},
    {1691, 0x4B3D, 4, "14 := b3.7"},
    {1692, 0x4B3D, 4, "14 := b3.7"},
    {1691, 0x4B0E, 4, "15 := b3"},
    {1692, 0x4B0E, 4, "15 := b3"},
    {1691, 0x4B10, 4, "16 := b3"},
    {1692, 0x4B10, 4, "16 := b3"},
    {1691, 0x4B11, 4, "17 := b3"},
    {1692, 0x4B11, 4, "17 := b3"},
    {1692, 0x4B18, 6, "18 := b3.7\n19 := b4.7\n20 := b5.7"},
    {1691, 0x4B1A, 4, "18 := b3"},
    {1692, 0x4B1A, 4, "21 := b3"},
    {1691, 0x4B24, 5, "19 := b3:b4"},
    {1692, 0x4B24, 5, "22 := b3:b4"},
    {1691, 0x4B25, 4, "20 := b3*10 + 10"},
    {1692, 0x4B25, 4, "23 := b3*10 + 10"},
    {1691, 0x4B2B, 4, "21 := b3"},
    {1692, 0x4B2B, 4, "24 := b3"},
    {1691, 0x4B2C, 4, "22 := b3"},
    {1692, 0x4B2C, 4, "25 := b3"},
    {1691, 0x4B35, 8, "23 := b3.4\n24 := (b7>>2)&0x07\n25 := b3.7\n26 := b3.6\n27 := b3.5\n28 := b3.3\n29 := b3.2\n30 := b3.1\n31 := b3.0\n32 := b4.4\n33 := b4.5\n34 := b4.7\n35 := b4.6\n36 := b4.2\n37 := b4.3\n38 := b4.0\n39 := b4.1\n40 := b5.7\n41 := b5.6\n42 := b6.6\n43 := b6.7\n44 := b6.5\n45 := b6.4\n46 := b7.7\n47 := b7.6\n48 := b6.3\n49 := b6.2\n50 := b6.1\n51 := b6.0\n52 := b5.0\n53 := b5.5\n54 := b5.4\n55 := b5.3\n56 := b5.2\n57 := b5.1\n58 := b7.5\n59 := b7.4\n60 := b7.3"},
    {1692, 0x4B35, 8, "26 := b3.4\n27 := (b7>>2)&0x07\n28 := b3.7\n29 := b3.6\n30 := b3.5\n31 := b3.3\n32 := b3.2\n33 := b3.1\n34 := b3.0\n35 := b4.4\n36 := b4.5\n37 := b4.7\n38 := b4.6\n39 := b4.2\n40 := b4.3\n41 := b4.0\n42 := b4.1\n43 := b5.7\n44 := b5.6\n45 := b6.6\n46 := b6.7\n47 := b6.5\n48 := b6.4\n49 := b7.7\n50 := b7.6\n51 := b6.3\n52 := b6.2\n53 := b6.1\n54 := b6.0\n55 := b5.0\n56 := b5.5\n57 := b5.4\n58 := b5.3\n59 := b5.2\n60 := b5.1\n61 := b7.5\n62 := b7.4\n63 := b7.3"},
    {1691, 0x4B37, 4, "61 := b3*0.01 - 1.27"},
    {1692, 0x4B37, 4, "64 := b3*0.01 - 1.27"},
    {1691, 0x4B07, 4, "62 := b3*0.1 - 12.7"},
    {1692, 0x4B07, 4, "65 := b3*0.1 - 12.7"},
    {1691, 0x4B31, 4, "63 := b3"},
    {1692, 0x4B31, 4, "66 := b3"},
    {1691, 0x4B38, 4, "64 := b3*0.0981 - 12.46"},
    {1692, 0x4B38, 4, "67 := b3*0.0981 - 12.46"},
    {1691, 0x4B39, 4, "65 := b3*0.2 - 25.4"},
    {1692, 0x4B39, 4, "68 := b3*0.2 - 25.4"},
    {1691, 0x4B3C, 4, "66 := b3"},
    {1692, 0x4B3C, 4, "69 := b3"},
    {1691, 0x4B3E, 4, "67 := b3"},
    {1692, 0x4B3E, 4, "70 := b3"},
    {1692, 0x4B3F, 4, "71 := b3"},
    {1691, 0x4B40, 4, "68 := b3"},
    {1692, 0x4B40, 4, "72 := b3"},
    {1691, 0x4B41, 4, "69 := b3"},
    {1692, 0x4B41, 4, "73 := b3"},
    {1691, 0x0100, 5, "70 := (b3:b4)*0.1 - 3276.7"},
    {1692, 0x0100, 5, "74 := (b3:b4)*0.1 - 3276.7"},
    {1691, 0x4B42, 5, "71 := (b3:b4)*0.1 - 3276.7"},
    {1692, 0x4B42, 5, "75 := (b3:b4)*0.1 - 3276.7"},
    {1691, 0x4B44, 4, "72 := b3"},
    {1691, 0x4B45, 4, "73 := b3"},
    {1692, 0x4B45, 4, "76 := b3"},
    {1691, 0x4B3A, 16, "74 := b3.7\n75 := b7.7\n76 := b9.7\n77 := b11.7\n78 := b13.7\n79 := b15.7"},
    {1692, 0x4B3A, 16, "77 := b3.7\n78 := b7.7\n79 := b9.7\n80 := b11.7\n81 := b13.7\n82 := b15.7"},
    {1691, 0x4B43, 4, "80 := b3"},
    {1692, 0x4B43, 4, "83 := b3"},
    {1691, 0x4B0D, 4, "81 := b3"},
    {1692, 0x4B0D, 4, "84 := b3"},
    {1691, 0x4B47, 4, "82 := b3"},
    {1692, 0x4B47, 4, "85 := b3"},
    {1691, 0x4B4C, 4, "83 := b3"},
    {1692, 0x4B4C, 4, "86 := b3"},
    {1691, 0x4B4F, 4, "84 := b3"},
    {1692, 0x4B4F, 4, "87 := b3"},
    {1691, 0x4B4E, 4, "85 := b3*50"},
    {1692, 0x4B4E, 4, "88 := b3*50"},
    {1691, 0x4B4D, 4, "86 := b3"},
    {1692, 0x4B4D, 4, "89 := b3"},
    {1692, 0x4BF0, 4, "90 := b3"},
    {1692, 0x4BFE, 4, "91 := b3*50"},
    {1692, 0x4BFF, 4, "92 := b3*2"},
    {1692, 0x4BFC, 4, "93 := sb3"},
    {1692, 0x4BFD, 4, "94 := b3"},
    {1692, 0x4BFB, 4, "95 := b3.7"},
    {1692, 0x4C30, 4, "96 := b3.7"},
    {1692, 0x4C04, 4, "97 := b3.7"},
    {1692, 0x4C05, 4, "98 := b3.7"},
    {1692, 0x4C06, 4, "99 := b3.7"},
    {1692, 0x4C07, 4, "100 := b3.7"},
    {1692, 0x4C00, 4, "101 := b3.7"},
    {1692, 0x4C01, 4, "102 := b3.7"},
    {1692, 0x4C02, 4, "103 := b3.7"},
    {1692, 0x4C03, 4, "104 := b3.7"},
    {1692, 0x4C08, 5, "105 := (b3:b4)*5"},
    {1692, 0x4C09, 5, "106 := (b3:b4)*5"},
    {1692, 0x4C0A, 5, "107 := (b3:b4)*5"},
    {1692, 0x4C0E, 5, "108 := (b3:b4)*5"},
    {1692, 0x4C0B, 5, "109 := (b3:b4)*5"},
    {1692, 0x4C0C, 5, "110 := (b3:b4)*5"},
    {1692, 0x4C0D, 5, "111 := (b3:b4)*5"},
    {1692, 0x4C0F, 5, "112 := (b3:b4)*5"},
    {1692, 0x4C10, 4, "113 := (b3>>3)&0x0F"},
    {1692, 0x4C11, 4, "114 := (b3>>3)&0x0F"},
    {1692, 0x4C12, 4, "115 := (b3>>3)&0x0F"},
    {1692, 0x4C13, 4, "116 := (b3>>3)&0x0F"},
    {1692, 0x4C17, 4, "117 := (b3>>3)&0x0F"},
    {1692, 0x4C16, 4, "118 := (b3>>3)&0x0F"},
    {1692, 0x4C15, 4, "119 := (b3>>3)&0x0F"},
    {1692, 0x4C14, 4, "120 := (b3>>3)&0x0F"},
    {1692, 0x4C1A, 4, "121 := (b3>>4)*2"},
    {1692, 0x4C19, 4, "122 := (b3>>4)*2"},
    {1692, 0x4C18, 4, "123 := (b3>>4)*2"},
    {1692, 0x4C1F, 4, "124 := (b3>>4)*2"},
    {1692, 0x4C1E, 4, "125 := (b3>>4)*2"},
    {1692, 0x4C1D, 4, "126 := (b3>>4)*2"},
    {1692, 0x4C1C, 4, "127 := (b3>>4)*2"},
    {1692, 0x4C21, 5, "128 := b3:b4"},
    {1692, 0x4C20, 4, "129 := b3*2"},
    {1692, 0x4C22, 5, "130 := (b4>>1)&0x03\n131 := (b4>>3)&0x03\n132 := (b4>>5)&0x03\n133 := b4.7\n134 := (b3>>1)&0x03\n135 := (b3>>3)&0x03\n136 := (b3>>5)&0x03"},
    {1692, 0x4C23, 5, "137 := (b4>>1)&0x03\n138 := (b4>>3)&0x03\n139 := (b4>>5)&0x03\n140 := b4.7\n141 := (b3>>1)&0x03\n142 := (b3>>3)&0x03\n143 := (b3>>5)&0x03\n144 := b3.7"},
    {1692, 0x4C24, 5, "145 := (b4>>1)&0x03\n146 := (b4>>3)&0x03\n147 := (b4>>5)&0x03\n148 := b4.7\n149 := (b3>>1)&0x03\n150 := (b3>>3)&0x03\n151 := (b3>>5)&0x03\n152 := b3.7"},
    {1692, 0x4C25, 5, "153 := (b4>>1)&0x03\n154 := (b4>>3)&0x03\n155 := (b4>>5)&0x03\n156 := b4.7\n157 := (b3>>1)&0x03\n158 := (b3>>3)&0x03\n159 := (b3>>5)&0x03\n160 := b3.7"},
    {1692, 0x4C26, 5, "161 := (b4>>1)&0x03\n162 := (b4>>3)&0x03\n163 := (b4>>5)&0x03\n164 := b4.7\n165 := (b3>>1)&0x03\n166 := (b3>>3)&0x03\n167 := (b3>>5)&0x03\n168 := b3.7"},
    {1692, 0x4C27, 4, "169 := b3.7"},
    {1692, 0x4C28, 4, "170 := b3.7"},
    {1692, 0x4C29, 5, "171 := (b3:b4)*0.2"},
    {1692, 0x4C2A, 5, "172 := (b3:b4)*0.2"},
    {1692, 0x4C2B, 4, "173 := b3.7"},
    {1692, 0x4C2C, 4, "174 := b3"},
    {1692, 0x4C2D, 4, "175 := b3"},
    {1692, 0x4C2E, 4, "176 := b3.7"},
    {1692, 0x4C2F, 4, "177 := b3.7"},
    {1692, 0x4BF1, 3, "178 := 0"},
    {1692, 0x4BF2, 3, "179 := 0"},
    {1692, 0x4BF3, 3, "180 := 0"},
    {1692, 0x4BF4, 3, "181 := 0"},
    {1692, 0x4BF5, 3, "182 := 0"},
    {1692, 0x4BF6, 3, "183 := 0"},
    {1692, 0x4BF7, 3, "184 := 0"},
    {1692, 0x4BF8, 3, "185 := 0"},
    {1692, 0x4BF9, 3, "186 := 0"},
    {1692, 0x4BFA, 3, "187 := 0"},
};

// The same two-step check as for the all-wheel drive, but here it is 1692 that flags its rows. The
// ten entries "178 := 0" to "187 := 0" have a length of 3: the header alone is enough to set those
// rows to the constant 0. In 4C10 and its neighbours the mask takes bits 3 to 6, while 4C18 and
// its neighbours use the upper four bits times 2.
TEST(RenaultAbsCan, EveryIdentifierWritesItsListedRows) {
  for (const AwdIdentifier& c : AbsCanIdentifiers) {
    SCOPED_TRACE(::testing::Message() << c.type << " 62 " << std::hex << c.identifier);
    const std::uint8_t high = static_cast<std::uint8_t>(c.identifier >> 8);
    const std::uint8_t low = static_cast<std::uint8_t>(c.identifier & 0xFF);
    const RowListOracle oracle(c.rows);
    testing::ExpectRowsAsListed(c.type, {0x62, high, low}, c.length, oracle);
    DecoderHarness harness;
    harness.Decode(c.type, PayloadBuilder({0x62, high, low}).Length(c.length).Build());
    std::set<std::size_t> listed;
    for (const auto& [row, expression] : oracle.Rows()) listed.insert(static_cast<std::size_t>(row));
    EXPECT_EQ(harness.ReceivedRows(), c.type == 1692 ? listed : std::set<std::size_t>{});
  }
}

// The words are assigned in reverse up to row 4: rows 1-4 take b8:b9, b6:b7, b4:b5, b2:b3, and row
// 5 continues with b10:b11. Kept apart from the test because of its length; row 0 comes from
// another answer.
constexpr const char* AbsC0 = "1 := (b8:b9)/100\n2 := (b6:b7)/100\n3 := (b4:b5)/100\n4 := (b2:b3)/100\n5 := (b10:b11)/100";

TEST(RenaultAbs, EveryAnswerWritesItsListedRows) {
  // Five answers cover the fifteen rows 0-14 of this type. The lists are short enough to stand in
  // the calls. Note the order in 02: row 12 is b6:b7 and row 13 is b4:b5.
  testing::ExpectRowsAsListed(1690, {0x61, 0xE0}, 3, RowListOracle("0 := b2"));
  testing::ExpectRowsAsListed(1690, {0x61, 0xC0}, 12, RowListOracle(AbsC0));
  testing::ExpectRowsAsListed(1690, {0x61, 0xC2}, 4,
                              RowListOracle("6 := b3.7\n7 := b3.6\n8 := b3.5\n9 := b2*0.08"));
  testing::ExpectRowsAsListed(1690, {0x61, 0xD1}, 3, RowListOracle("10 := b2"));
  testing::ExpectRowsAsListed(1690, {0x61, 0x02}, 9,
                              RowListOracle("11 := b2:b3\n12 := b6:b7\n13 := b4:b5\n14 := b8"));
}

TEST(RenaultAbs, EdgeValues) {
  DecoderHarness abs;
  // The first word, 0x01F4 = 500, belongs to row 4 and gives 5, and the last, 0x0064 = 100,
  // belongs to row 5 and gives 1. The zero rows in between show that no word leaks into a
  // neighbour.
  abs.Decode(1690, PayloadBuilder({0x61, 0xC0, 0x01, 0xF4, 0, 0, 0, 0, 0, 0, 0, 0x64}).Build());
  EXPECT_EQ(abs.Row(4), 5.0f);
  EXPECT_EQ(abs.Row(5), 1.0f);
  for (std::size_t row : {1, 2, 3}) EXPECT_EQ(abs.Row(row), 0.0f) << row;
  // 0xA0 has bits 7 and 5 set and bit 6 clear, so the three rows read 1, 0, 1. The alternating
  // pattern would show a wrong bit index at once.
  abs.Decode(1690, PayloadBuilder({0x61, 0xC2, 0x00, 0xA0}).Build());
  EXPECT_EQ(abs.Row(6), 1.0f);
  EXPECT_EQ(abs.Row(7), 0.0f);
  EXPECT_EQ(abs.Row(8), 1.0f);

  for (std::int32_t type : {1691, 1692}) {
    DecoderHarness harness;
    // The expected number comes from the top twelve bits of the four bytes: 0x12345678 begins with
    // 0x123 = 291, times ten is 2910. With 80 00 00 00 it is 2048*10 = 20480, and row 8 becomes 1
    // because the top bit is set. Row 9 of 4B 09 scales the same twelve bits by 0.01 instead.
    harness.Decode(type, PayloadBuilder({0x62, 0x4B, 0x06, 0x12, 0x34, 0x56, 0x78}).Build());
    EXPECT_EQ(harness.Row(7), 2910.0f) << type;
    EXPECT_EQ(harness.Row(8), 0.0f) << type;
    harness.Decode(type, PayloadBuilder({0x62, 0x4B, 0x06, 0x80, 0x00, 0x00, 0x00}).Build());
    EXPECT_EQ(harness.Row(7), 20480.0f) << type;
    EXPECT_EQ(harness.Row(8), 1.0f) << type;
    harness.Decode(type, PayloadBuilder({0x62, 0x4B, 0x09, 0x12, 0x34, 0x56, 0x78}).Build());
    EXPECT_PRED2(testing::WithinOneUlp, harness.Row(9), 2.91f) << type;
    harness.Decode(type, PayloadBuilder({0x62, 0x4B, 0x06, 0x12, 0x34, 0x56}).Build());
    // With b6 missing, row 7 is not written although its value depends on the first bytes alone,
    // while row 8, a single bit, still is. Rows of one answer are thus decided separately.
    EXPECT_TRUE(harness.WrittenRows() == std::set<std::size_t>{8}) << "b6 not carried";
    harness.Decode(type, PayloadBuilder({0x62, 0x4B, 0x25, 0xFF}).Build());
    // The same identifier leads to row 20 in 1691 and row 23 in 1692, since the second version has
    // three more rows from 4B18 before it. The value is 255*10 + 10.
    EXPECT_EQ(harness.Row(type == 1691 ? 20 : 23), 2560.0f);
  }
  DecoderHarness v2;
  v2.Decode(1692, PayloadBuilder({0x62, 0x4B, 0xFC, 0x80}).Build());
  EXPECT_EQ(v2.Row(93), -127.0f);
  // A data byte of 0x37 is present, yet row 182 must be 0: the value is constant and the byte is
  // ignored. The flag check is needed because 0 alone might be taken for a row that nobody
  // reported.
  v2.Decode(1692, PayloadBuilder({0x62, 0x4B, 0xF5, 0x37}).Build());
  EXPECT_EQ(v2.Row(182), 0.0f);
  EXPECT_TRUE(v2.Received(182));
  // 4B44 exists for 1691 alone. Sent to 1692 it writes nothing, and sent to 1691 it gives 0x37 =
  // 55 in row 72.
  v2.Decode(1692, PayloadBuilder({0x62, 0x4B, 0x44, 0x37}).Build());
  EXPECT_TRUE(v2.WrittenRows().empty());
  DecoderHarness v1;
  v1.Decode(1691, PayloadBuilder({0x62, 0x4B, 0x44, 0x37}).Build());
  EXPECT_EQ(v1.Row(72), 55.0f);
  // b3 = 0x80 has just the top bit set and b7 = 0x7F has every other bit set. Rows 74 and 75 then
  // read 1 and 0, which shows that bit 7 is tested and not whether the byte differs from zero.
  v1.Decode(1691, PayloadBuilder({0x62, 0x4B, 0x3A, 0x80, 0, 0, 0, 0x7F}).Length(16).Build());
  EXPECT_EQ(v1.Row(74), 1.0f);
  EXPECT_EQ(v1.Row(75), 0.0f);
}

// Every row of each CAN type has exactly one source: 87 rows of v.1, 188 of v.2.
TEST(RenaultAbsCan, EveryRowOfTheTypeIsWritten) {
  for (const auto& [type, count] : {std::pair{1691, 87}, std::pair{1692, 188}}) {
    std::set<std::size_t> written;
    std::size_t total = 0;
    // These two are missing from the table because their 32-bit fields do not fit its notation.
    // They supply rows 7-10, so leaving them out here would make the union incomplete.
    std::vector<std::uint16_t> identifiers = {0x4B06, 0x4B09};
    for (const AwdIdentifier& c : AbsCanIdentifiers) {
      if (c.type == type) identifiers.push_back(c.identifier);
    }
    for (std::uint16_t id : identifiers) {
      DecoderHarness harness;
      harness.Decode(type, PayloadBuilder({0x62, static_cast<std::uint8_t>(id >> 8),
                                           static_cast<std::uint8_t>(id & 0xFF)})
                               .Length(20)
                               .Build());
      const auto rows = harness.WrittenRows();
      total += rows.size();
      written.insert(rows.begin(), rows.end());
    }
    EXPECT_EQ(written, DecoderHarness::Rows(0, static_cast<std::size_t>(count - 1))) << type;
    EXPECT_EQ(total, static_cast<std::size_t>(count)) << type;
  }
}

TEST(RenaultAbs, Listings) {
  DecoderHarness abs;
  // Type 1690 lists answer 57 and neither 58 nor 59. The two answers that follow contain a real
  // code, 03A1, so handling either would change the list.
  abs.Decode(1690, PayloadBuilder({0x57, 0x00}).Build());
  EXPECT_EQ(abs.display.shownCodes, (std::vector<std::string>{" Ошибки не обнаружены"}));
  abs.Decode(1690, PayloadBuilder({0x58, 0x01, 0x03, 0xA1, 0x00}).Build());
  abs.Decode(1690, PayloadBuilder({0x59, 0x02, 0xFF, 0x03, 0xA1, 0x00, 0x00}).Build());
  EXPECT_EQ(abs.display.shownCodes, (std::vector<std::string>{" Ошибки не обнаружены"}));
  for (std::int32_t type : {1691, 1692}) {
    DecoderHarness harness;
    // Cut to 13 bytes below, so that the record count is 2.5 rounded to 2, as in the airbag test.
    // No texts are loaded, and the two equal records give two equal lines: repeated codes are not
    // merged.
    PayloadBuilder three({0x59, 0x02, 0xFF, 0x01, 0x30, 0x00, 0x20, 0x01, 0x30, 0x00, 0x20, 0x01,
                          0x30, 0x00, 0x20});
    harness.Decode(type, three.Length(13).Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"A : 0130 - Неизвестная ошибка",
                                        "A : 0130 - Неизвестная ошибка"}))
        << type;
    harness.Decode(type, PayloadBuilder({0x59, 0x02, 0xFF, 0x00, 0x00, 0x00, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{" Ошибки не обнаружены"}));
    // The CAN types do not handle 57. The answer holds a code, so the line for no faults would
    // have been replaced if they did.
    harness.Decode(type, PayloadBuilder({0x57, 0x01, 0x03, 0xA1, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{" Ошибки не обнаружены"}));
  }
  DecoderHarness v1;
  v1.Decode(1691, PayloadBuilder({0x58, 0x01, 0x03, 0xA1, 0x00}).Build());
  EXPECT_TRUE(v1.display.shownCodes.empty()) << "1691 is asked with 19 02 2B and answers 59";
  DecoderHarness v2;
  // The two CAN versions differ in answer 58: 1691 leaves its list empty, while 1692 lists the
  // record. Status 00 gives no letters, so the line begins with a space. An empty answer 58 then
  // brings the line for no faults.
  v2.Decode(1692, PayloadBuilder({0x58, 0x01, 0x03, 0xA1, 0x00}).Build());
  EXPECT_EQ(v2.display.shownCodes, (std::vector<std::string>{" : 03A1 - Неизвестная ошибка"}));
  v2.Decode(1692, PayloadBuilder({0x58, 0x00}).Build());
  EXPECT_EQ(v2.display.shownCodes, (std::vector<std::string>{" Ошибки не обнаружены"}));
}

TEST(RenaultChassis, EveryTypeReachesItsDecoder) {
  // The types are not consecutive, so they are named one by one. A new chassis unit has to be
  // added here as well as to its row table.
  for (std::int32_t type : {1632, 1660, 1661, 1662, 1670, 1671, 1690, 1691, 1692}) {
    EXPECT_NE(FindEcuDecoder(type), nullptr) << type;
  }
}

}  // namespace
}  // namespace kovir::renault_test
