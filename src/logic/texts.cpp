// SPDX-License-Identifier: MIT

#include "texts.h"

#include "exceptions.h"

#include <iterator>

// The blanks are spelled out so that each run can be counted: IS is one
// ideographic space (U+3000), SP one ordinary space (U+0020).  Adjacent string
// literals join, so IS2 SP5 reads "two ideographic spaces, then five spaces".
#define IS "\u3000"
#define IS2 IS IS
#define IS3 IS2 IS
#define IS9 IS3 IS3 IS3
#define IS13 IS9 IS3 IS
#define IS14 IS13 IS
#define IS24 IS14 IS9 IS
#define SP " "
#define SP2 SP SP
#define SP5 SP2 SP2 SP

// The credits, each with one ideographic space between "提供" and the name.
#define CREDIT_PIRU "（提供" IS "ぴるさん）"
#define CREDIT_FARO "（提供" IS "ふぁろさん）"
#define CREDIT_HARUMOKA "（提供" IS "ハルモカさん）"
#define CREDIT_QUOR "（Quor）"

// Every text has five lines; the credit always stands on the last, set off
// to the right by a run of blanks that differs from text to text.  Several
// breaks fall inside a word on purpose: the label never re-wraps.
#define NL "\n"

// clang-format off
const char T1[] =
    IS "買ったばかりのポーチにネコキックされても怒ら" NL
    "ない。" NL
    NL
    NL
    IS SP5 IS SP2 IS13 CREDIT_PIRU;

const char T2[] =
    IS "いつまでも仲良く一緒にいようね。" NL
    NL
    NL
    NL
    IS SP5 IS SP2 IS13 CREDIT_FARO;

const char T3[] =
    "街で猫を見かけたら、足を止めて声をかけましょう。" NL
    "頭をスリスリしてくるのは、幸運を分けてくれている証。" NL
    "受け止めて、こちらからも愛撫しましょう。" NL
    NL
    IS SP5 IS SP2 IS14 CREDIT_HARUMOKA;

const char T4[] =
    IS "お昼寝中の猫の前では、興奮させる様な動きは禁物" NL
    "です。精神的にも肉体的にも、リラックスさせてあげま" NL
    "しょう。" NL
    NL
    IS SP5 IS SP2 IS14 CREDIT_HARUMOKA;

// "～" is U+FF5E FULLWIDTH TILDE, 0x81 0x60 in code page 932.
const char T5[] =
    "どっかり、だら\uFF5E、な猫を見ると、" NL
    "平和をつくづく感じます。" NL
    "横に座って、" NL
    "お茶でも飲みながら、話しかけてあげて下さい。" NL
    IS SP5 IS SP2 IS14 CREDIT_HARUMOKA;

const char T6[] =
    IS "エサを欲しがるのは、元気な証拠。" NL
    "疲れた大人達や、寂しそうな子供達に元気を分けてあ" NL
    "げる為に、猫達には沢山のエサが必要です。" NL
    NL
    SP5 IS SP2 IS24 CREDIT_QUOR;

// The advice opens with one, two and three ideographic spaces: a staircase.
const char T7[] =
    IS "猫と目があったら、" NL
    IS2 "優しく声を掛けてあげて。" NL
    IS3 "猫だって優しい声は大好きです。" NL
    NL
    SP5 IS SP2 IS24 CREDIT_QUOR;

const char T8[] =
    IS "猫にも表情や雰囲気はあります。" NL
    "寂しそうでしたら、抱きしめてあげましょう。" NL
    "あなたの暖かい心を感じ、猫の元気は回復します。" NL
    NL
    IS2 SP5 IS3 SP IS2 SP IS9 CREDIT_HARUMOKA;

const char T9[] =
    IS "日光浴は大好きです。" NL
    "やわらかな陽射しをうけて、ぽかぽか、うとうと。" NL
    "猫のくつろぎタイムは、遠くから見守りましょう。" NL
    NL
    IS2 SP5 IS3 SP IS2 SP IS9 CREDIT_HARUMOKA;

// Line 2 ends in three ASCII full stops, not an ellipsis character.
const char T10[] =
    IS "猫と視線が合ったとき、それは大チャンスです。" NL
    "お互いをより理解するための..." NL
    "視線を切らずに、見つめ合いましょう。" NL
    NL
    IS2 SP5 IS3 SP IS2 SP IS9 CREDIT_HARUMOKA;

// The bad-luck text, shown for two fortune numbers.
const char T11[] =
    IS "今日の猫、キョロキョロそわそわ。" NL
    "何だか落ち着かない様子。ご機嫌斜め？" NL
    "まぁ、こんな日もあるわね。" NL
    NL
    IS2 SP5 IS SP IS2 SP IS9 CREDIT_HARUMOKA;
// clang-format on

const char *fortuneText(int id)
{
    static const char *const texts[] = {T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11};
    if (id < 1 || std::size_t(id) > std::size(texts))
        throw Exception(QStringLiteral("No fortune text T%1").arg(id));
    return texts[id - 1];
}
