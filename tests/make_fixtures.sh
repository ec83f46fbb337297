#!/usr/bin/env bash
# Writes the fixtures encoding_* and headings_*: two short novels (one cut at
# break lines, one without any, cut at its headings) and the chapter files
# they must give, stored in the encodings the program reads. The expected
# files are made here from their UTF-8 text with iconv, not by the program,
# so the fixtures check it. Run from anywhere; it rewrites only those folders.
set -euo pipefail
cd "$(dirname "$0")/fixtures"
host=www.example.com
footer="$host 提供最新最全的文字版小说。"
break_line='本书由Ｕ文库整理　ｗｗｗ．ｕｗｋ．ｎｅｔ．'
no_marker='天地玄黄宇宙洪荒日月盈昃辰宿列张寒来暑往秋'   # 21 characters, no U
with_u_22='这一行有二十二个字符Ｕ但不是分隔行的样子啊啊'    # 22 characters
four_byte_break='𠀀𠀁𠀂𠀃𠀄𠀅𠀆𠀇𠀈𠀉𠀊𠀋𠀌𠀍𠀎𠀏𠀐𠀑𠀒𠀓u'  # 21, four bytes each in GB18030

novel=$(printf '%s\r\n' "  青石镇" "　　春天来了。" "$break_line" "第二章" "$no_marker" "" \
  "$with_u_22"; printf '只用换行结束\n%s\r\n尾声\r\n\r\n完' "$four_byte_break")
chapter1=$(printf '%s\r\n' "青石镇" "　　春天来了。" "" "$footer")
chapter2=$(printf '%s\r\n' "第二章" "$no_marker" "" "$with_u_22" "只用换行结束" "" "$footer")
chapter3=$(printf '%s\r\n' "尾声" "" "完" "" "$footer")

write() {  # folder, iconv encoding, mark (printf escapes), input file name, chapters...
  local dir=$1 encoding=$2 mark=$3 name=$4
  shift 4
  rm -rf "$dir"
  mkdir -p "$dir/input" "$dir/expected/单独章节"
  { printf "$mark"; printf %s "$novel" | iconv -f UTF-8 -t "$encoding"; } >"$dir/input/$name"
  local n=1 text
  for text in "$@"; do
    # $(…) dropped the last CR LF; the file ends right after the footer.
    { printf "$mark"; printf %s "${text%$'\r'}" | iconv -f UTF-8 -t "$encoding"; } \
      >"$dir/expected/单独章节/000$n.txt"
    n=$((n + 1))
  done
}
chapters=("$chapter1" "$chapter2" "$chapter3")
write encoding_gb18030 GB18030 '' '青石镇.txt' "${chapters[@]}"
write encoding_utf8 UTF-8 '' '青石镇.txt' "${chapters[@]}"
write encoding_utf8_mark UTF-8 '\xEF\xBB\xBF' 'novel.txt' "${chapters[@]}"
write encoding_utf16le UTF-16LE '\xFF\xFE' 'novel.txt' "${chapters[@]}"
write encoding_utf16be UTF-16BE '\xFE\xFF' 'novel.txt' "${chapters[@]}"

# Without break lines: front matter, a volume heading before its first
# chapter, a sentence that begins like a heading, and a section word.
novel=$(printf '%s\r\n' "  山河记" "作者：无名" "" "第一卷 春" "" "第一章 风起" "　　第三回合开始了。" \
  "第二章：云涌" "正文。" ""; printf '番外一 小师妹\r\n完')
chapter1=$(printf '%s\r\n' "山河记" "作者：无名" "" "" "$footer")
chapter2=$(printf '%s\r\n' "第一卷 春" "" "第一章 风起" "　　第三回合开始了。" "" "$footer")
chapter3=$(printf '%s\r\n' "第二章：云涌" "正文。" "" "" "$footer")
chapter4=$(printf '%s\r\n' "番外一 小师妹" "完" "" "$footer")
chapters=("$chapter1" "$chapter2" "$chapter3" "$chapter4")
write headings_gb18030 GB18030 '' '山河记.txt' "${chapters[@]}"
write headings_utf8_mark UTF-8 '\xEF\xBB\xBF' '山河记.txt' "${chapters[@]}"
