#!/usr/bin/env bash
# Writes the fixtures encoding_*, headings_*, families_* and word_characters_*:
# short novels (one cut at break lines, the others at their headings) and the
# chapter files they must give, stored in the encodings the program reads. The
# expected files are made here from their UTF-8 text with iconv, not by the
# program, so the fixtures check it. Run from anywhere; it rewrites only those
# folders.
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

# Headings in brackets and after a prefix, a sentence of 21 characters with a
# U (a break line, but the headings outnumber it), a sentence of a heading's
# shape out of order, and a numbered list inside a chapter.
u_sentence='　　他从抽屉里拿出那个旧U盘，插进了电脑。'
novel=$(printf '%s\r\n' "【第一章】初见" "　　正文。" "$u_sentence" "正文 第二章 再见" "要买：" "1. 买米" \
  "2. 买菜" "3. 买肉" "第一章讲的是什么，他早就忘了。"; printf '===第3章 大唐男儿===\r\n完')
chapter1=$(printf '%s\r\n' "【第一章】初见" "　　正文。" "$u_sentence" "" "$footer")
chapter2=$(printf '%s\r\n' "正文 第二章 再见" "要买：" "1. 买米" "2. 买菜" "3. 买肉" \
  "第一章讲的是什么，他早就忘了。" "" "$footer")
chapter3=$(printf '%s\r\n' "===第3章 大唐男儿===" "完" "" "$footer")
chapters=("$chapter1" "$chapter2" "$chapter3")
write families_brackets_gb18030 GB18030 '' '旧U盘.txt' "${chapters[@]}"
write families_brackets_utf16le UTF-16LE '\xFF\xFE' '旧U盘.txt' "${chapters[@]}"

# English headings with volume headings that restart their numbers, and a
# line of dialogue of the 第…章 shape.
novel=$(printf '%s\r\n' "楔子" "　　很久以前。" "第一卷 风起" "Chapter One" "　　第三章晚点发" \
  "第三章晚点发" "CHAPTER 2: 归来" "正文。" "第二卷 云涌" "Chapter I"; printf '完')
chapter1=$(printf '%s\r\n' "楔子" "　　很久以前。" "" "$footer")
chapter2=$(printf '%s\r\n' "第一卷 风起" "Chapter One" "　　第三章晚点发" "第三章晚点发" "" "$footer")
chapter3=$(printf '%s\r\n' "CHAPTER 2: 归来" "正文。" "" "$footer")
chapter4=$(printf '%s\r\n' "第二卷 云涌" "Chapter I" "完" "" "$footer")
chapters=("$chapter1" "$chapter2" "$chapter3" "$chapter4")
write families_english_utf8 UTF-8 '' 'novel.txt' "${chapters[@]}"
write families_english_utf16be UTF-16BE '\xFE\xFF' 'novel.txt' "${chapters[@]}"

# The characters after a unit or a section word judged by their code points:
# symbols that GB18030 keeps in four bytes (¥ ® ©) leave a heading a heading,
# a letter (α) makes the line a sentence; the same cuts in every encoding.
novel=$(printf '%s\r\n' "书名" "第一卷¥" "第一回® 开端" "　　正文。" "第二回α 不是标题" \
  "第二回 风起" "　　正文。" "尾声©"; printf '完')
chapter1=$(printf '%s\r\n' "书名" "" "$footer")
chapter2=$(printf '%s\r\n' "第一卷¥" "第一回® 开端" "　　正文。" "第二回α 不是标题" "" "$footer")
chapter3=$(printf '%s\r\n' "第二回 风起" "　　正文。" "" "$footer")
chapter4=$(printf '%s\r\n' "尾声©" "完" "" "$footer")
chapters=("$chapter1" "$chapter2" "$chapter3" "$chapter4")
write word_characters_gb18030 GB18030 '' 'novel.txt' "${chapters[@]}"
write word_characters_utf8 UTF-8 '' 'novel.txt' "${chapters[@]}"
write word_characters_utf8_mark UTF-8 '\xEF\xBB\xBF' 'novel.txt' "${chapters[@]}"
write word_characters_utf16le UTF-16LE '\xFF\xFE' 'novel.txt' "${chapters[@]}"
write word_characters_utf16be UTF-16BE '\xFE\xFF' 'novel.txt' "${chapters[@]}"

# The break-line novel again without a mark: UTF-16 told by its text.
novel=$(printf '%s\r\n' "  青石镇" "　　春天来了。" "$break_line" "第二章" "$no_marker" "" \
  "$with_u_22"; printf '只用换行结束\n%s\r\n尾声\r\n\r\n完' "$four_byte_break")
chapter1=$(printf '%s\r\n' "青石镇" "　　春天来了。" "" "$footer")
chapter2=$(printf '%s\r\n' "第二章" "$no_marker" "" "$with_u_22" "只用换行结束" "" "$footer")
chapter3=$(printf '%s\r\n' "尾声" "" "完" "" "$footer")
chapters=("$chapter1" "$chapter2" "$chapter3")
write encoding_utf16le_no_mark UTF-16LE '' 'novel.txt' "${chapters[@]}"
write encoding_utf16be_no_mark UTF-16BE '' 'novel.txt' "${chapters[@]}"

# Big5, which has no simplified characters: the same novels in traditional
# ones, with the footer in its traditional form. The break line is U among
# full-width characters; the heading novel's trail bytes include 55 ("U",
# in 下) and the Hong Kong supplement's row 87 passes through as it is.
footer="$host 提供最新最全的文字版小說。"
break_line='本書由Ｕ文庫整理　ｗｗｗ．ｕｗｋ．ｎｅｔ．'
no_marker='天地玄黃宇宙洪荒日月盈昃辰宿列張寒來暑往秋'
novel=$(printf '%s\r\n' "  青石鎮" "　　春天來了。" "$break_line" "第二章" "$no_marker" ""; printf '只用換行結束\n尾聲\r\n\r\n完')
chapter1=$(printf '%s\r\n' "青石鎮" "　　春天來了。" "" "$footer")
chapter2=$(printf '%s\r\n' "第二章" "$no_marker" "" "只用換行結束" "尾聲" "" "完" "" "$footer")
chapters=("$chapter1" "$chapter2")
write encoding_big5 BIG5-HKSCS '' '青石鎮.txt' "${chapters[@]}"

novel=$(printf '%s\r\n' "  濟公全傳" "作者：郭小亭" "" "第一卷 春" "" "第一回 李節度拜佛求子" \
  "　　第三回合開始了，他說下山去。" "第二回：董士宏葬親賣女" "正文。䏰" ""; printf '番外一 小師妹\r\n完')
chapter1=$(printf '%s\r\n' "濟公全傳" "作者：郭小亭" "" "" "$footer")
chapter2=$(printf '%s\r\n' "第一卷 春" "" "第一回 李節度拜佛求子" "　　第三回合開始了，他說下山去。" "" "$footer")
chapter3=$(printf '%s\r\n' "第二回：董士宏葬親賣女" "正文。䏰" "" "" "$footer")
chapter4=$(printf '%s\r\n' "番外一 小師妹" "完" "" "$footer")
chapters=("$chapter1" "$chapter2" "$chapter3" "$chapter4")
write headings_big5 BIG5-HKSCS '' '濟公全傳.txt' "${chapters[@]}"
