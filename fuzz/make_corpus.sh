#!/usr/bin/env bash
# Writes the fuzz target's seed inputs into fuzz/corpus/: short novels in
# each encoding, with break lines and with headings only, each behind the
# four bytes that choose the read sizes (see scan_chapters_fuzz.cpp).
set -euo pipefail
cd "$(dirname "$0")"
out=corpus
rm -rf "$out"
mkdir -p "$out"

ascii_break='==========U=========='   # 21 characters with a U
wide_break='　　　　　　　　　　Ｕ　　　　　　　　　　'  # the same in full width
breaks=$'  前言\r\n'"$ascii_break"$'\r\n第一章 风起\r\n　　正文，一行。\r\n短\n另起\r'"$wide_break"$'\n'
breaks+=$'第二章\r\n'"$(printf '长%.0s' {1..60})"$'\r\n\r\n'"$ascii_break"$'\r\n  \r\n尾声\r\n'
headings=$'书名\r\n作者\r\n\r\n第一卷 归来\r\n\r\n第一章 惊蛰\r\n　　正文。\r\n第二章\r\n第三回合开始了。\r\n'
headings+=$'  番外一 小师妹\r\n正文\r\n第 12 章：重逢\r\n结尾'

# Other heading families: English headings with volumes that restart them,
# a list and a 第…章 sentence inside; decorated headings with a sentence of
# 21 characters with a U among them, and one out of order.
families=$'楔子\r\n第一卷\r\nChapter One\r\n要买：\r\n1. 买米\r\n2. 买菜\r\n第三章晚点发\r\n'
families+=$'CHAPTER 2: 归来\r\n正文\r\n第二卷\r\nChapter I\r\n（一）\r\n一、甲\r\n☆、乙\r\n完'
decorated=$'【第一章】初见\r\n　　他从抽屉里拿出那个旧U盘，插进了电脑。\r\n正文 第二章\r\n'
decorated+=$'第一章讲的是什么\r\n===第3章 大唐===\r\n12章 标题\r\n001 标题\r\n第一卷 风起 第一章 初见\r\n后记'

# The wider shapes: a contents table, words before 第, a gap, a heading
# glued to its first sentence, 则 and 卷之, a numeral and a title.
wider=$'目录\r\n第一回\r\n第二回\r\n第三回\r\n\r\n七侠五义 第一回 甲\r\n正文\r\n正文\r\n'
wider+=$'七侠五义 第二回\r\n正文\r\n第四回　'"$(printf '诗曰%.0s' {1..30})"$'\r\n第七回\r\n正文\r\n'
wider+=$'夺锦楼 第一回\r\n第二则\r\n卷之三\r\n一○　十年\r\n12.第12章 乙\r\nNO.3\r\n完'

# Big5 has no simplified characters: its seeds are written in traditional
# ones, with the Hong Kong supplement's row 87 and a pair whose trail byte
# is U (A4 55).
big5_breaks=$'  前言\r\n'"$ascii_break"$'\r\n第一回 風起\r\n　　正文，一行。下\r\n短\n另起\r'"$wide_break"$'\n'
big5_breaks+=$'第二回\r\n'"$(printf '長%.0s' {1..60})"$'\r\n\r\n'"$ascii_break"$'\r\n  \r\n尾聲\r\n'
big5_headings=$'書名\r\n作者\r\n\r\n第一卷 歸來\r\n\r\n第一章 驚蟄\r\n　　正文。\r\n第二章\r\n第三回合開始了。\r\n'
big5_headings+=$'  番外一 小師妹\r\n正文\r\n第 12 章：重逢\u43F0\r\n結尾'
# A story collection, its titles without numbers: at the margin above
# indented text, a table of contents and a volume's title above its first
# story's; then stories glued to their titles behind a mark.
collection=$'笑林\r\n\r\n升官\r\n比职\r\n\r\n升官\r\n　　一官升职，谓其妻曰：“官大了。”\r\n\r\n'
collection+=$'比职\r\n　　甲乙两同年初中，甲选馆职。\r\n“是的”\r\n\r\n卷二\r\n\r\n贪官\r\n'
collection+=$'　　有农夫种茄不活，求计于老圃。\r\n\r\n有理〔１〕\r\n　　一官最贪，抽签竟打原告。'
marked=$'　　子不语\r\n\r\n　　●卷一○李通判广西李通判者，巨富也。\r\n\r\n　　○蔡书生杭州北关门外有一屋。\r\n'
marked+=$'　　○南昌士人江南南昌县有士人某。\r\n\r\n　　人危之，蔡不听。\r\n　　○曾虚舟康熙年间，有曾虚舟者。'

# Titles above the headings that open a run: a book's above its first
# chapter, a sequel's above its 第一章 after a named section; a chapter's
# last line right under its text stays there.
above=$'书名\r\n简介：一个故事。\r\n\r\n\r\n风起云涌\r\n\r\n第一章 甲\r\n　　正文。\r\n\r\n'
above+=$'第二章 乙\r\n　　正文。\r\n本章完\r\n\r\n番外\r\n　　正文。\r\n\r\n\r\n续篇之名\r\n\r\n'
above+=$'第一章 丙\r\n　　正文。\r\n\r\n第二章 丁\r\n完'

# seed NAME CHOICE(4 bytes as \x escapes) ENCODING [MARK] TEXT
seed() {
  local name=$1 choice=$2 encoding=$3 mark=$4 text=$5
  {
    printf '%b' "$choice$mark"
    printf '%s' "$text" | iconv -f UTF-8 -t "$encoding"
  } >"$out/$name"
}

seed gb18030-breaks '\x03\x85\x00\x00' GB18030 '' "$breaks"
seed gb18030-headings '\x05\x07\x10\x00' GB18030 '' "$headings"
seed utf8-breaks '\x02\x81\x00\x00' UTF-8 '' "$breaks"
seed utf8-mark-headings '\x07\x83\x05\xC4' UTF-8 '\xEF\xBB\xBF' "$headings"
seed utf16le-breaks '\x04\x86\x00\x00' UTF-16LE '\xFF\xFE' "$breaks"
seed utf16be-headings '\x01\x82\x20\x00' UTF-16BE '\xFE\xFF' "$headings"
seed utf8-whole-reads '\xF0\x1F\x80\x00' UTF-8 '' "$breaks"
seed utf8-families '\x06\x84\x00\x00' UTF-8 '' "$families"
seed gb18030-families '\x02\x03\x30\x00' GB18030 '' "$families"
seed utf16le-decorated '\x05\x85\x00\x00' UTF-16LE '\xFF\xFE' "$decorated"
seed gb18030-decorated '\x04\x07\x00\x00' GB18030 '' "$decorated"
seed big5-breaks '\x03\x85\x00\x00' BIG5-HKSCS '' "$big5_breaks"
seed big5-headings '\x05\x07\x10\x00' BIG5-HKSCS '' "$big5_headings"
seed gb18030-wider '\x05\x07\x10\x00' GB18030 '' "$wider"
seed utf8-wider '\x03\x85\x00\x00' UTF-8 '' "$wider"
seed utf16le-no-mark-headings '\x02\x05\x00\x00' UTF-16LE '' "$headings"
seed utf16be-no-mark-breaks '\x06\x83\x00\x00' UTF-16BE '' "$breaks"
seed utf8-collection '\x06\x85\x00\x00' UTF-8 '' "$collection"
seed gb18030-collection '\x03\x05\x20\x00' GB18030 '' "$collection"
seed utf16le-marked '\x05\x87\x00\x00' UTF-16LE '\xFF\xFE' "$marked"
seed gb18030-marked '\x02\x06\x00\x00' GB18030 '' "$marked"
seed utf8-titles-above '\x05\x84\x00\x00' UTF-8 '' "$above"
seed gb18030-titles-above '\x03\x07\x10\x00' GB18030 '' "$above"

# Inputs the fuzzer found, kept to stay covered: a UTF-16 novel whose
# last line is 20 code units and an odd byte, one of them U; a heading
# padded with blanks past the longest whole line; a Big5 第一回 after a
# byte that is no character and a space.
printf '\x04\x86\x04\x00\xFF\xFE \x00 \x00\x4D\x52\x00\x1B\x55\x00' >"$out/utf16le-odd-last-byte"
printf '=\x00%.0s' {1..15} >>"$out/utf16le-odd-last-byte"
printf '=' >>"$out/utf16le-odd-last-byte"
seed utf8-padded-heading '\x03\x05\x00\x00' UTF-8 '' $'正文\n第一章'"$(printf '%*s' 200 '')"$'\n正文\n'
printf '\x04\x86\xED\xA0\x80\xFE \xB2\xC4\xA4\x40\xA6\x5E[MR' >"$out/big5-heading-after-a-stray-byte"
