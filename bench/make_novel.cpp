// Writes the benchmark's novels: the same made-up novel of common Chinese
// characters, so that the runs differ in nothing but what is measured.
//   make_novel CHAPTERS BREAKS_GB18030 BREAKS_UTF8 HEADINGS_GB18030
//   make_novel CHAPTERS --family FAMILY HEADINGS_GB18030
// BREAKS_GB18030 and BREAKS_UTF8 end every chapter with the 21-character break
// line; HEADINGS_GB18030 starts every chapter with a "第N章 …" heading line
// instead and holds no break line. With --family, the one novel written
// starts every chapter with a heading of FAMILY instead (see kFamilies:
// "Chapter N …", "N、…", "【第N章】…", "N章 …", "000N …", "一、…", "（一）…",
// "☆、…", or "layout": a title without a number between blank lines). All use CR LF and carry no
// byte-order mark. The text depends only on CHAPTERS: the generator has a fixed seed and its own
// arithmetic, so every machine writes the same bytes.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

/// A character as the two encodings spell it: its GB2312 (and so GB18030)
/// byte pair and its Unicode code point, for the UTF-8 copy.
struct Char {
  std::uint16_t gb;
  std::uint16_t unicode;
};

// Common characters of running prose, all inside GB2312. The bytes are
// spelled out so that the novels do not depend on the compiler's character
// set.
// clang-format off
constexpr Char kProse[] = {
    // 的一是不了
    {0xB5C4, 0x7684}, {0xD2BB, 0x4E00}, {0xCAC7, 0x662F}, {0xB2BB, 0x4E0D}, {0xC1CB, 0x4E86},
    // 人我在有他
    {0xC8CB, 0x4EBA}, {0xCED2, 0x6211}, {0xD4DA, 0x5728}, {0xD3D0, 0x6709}, {0xCBFB, 0x4ED6},
    // 这中大来上
    {0xD5E2, 0x8FD9}, {0xD6D0, 0x4E2D}, {0xB4F3, 0x5927}, {0xC0B4, 0x6765}, {0xC9CF, 0x4E0A},
    // 个国到说们
    {0xB8F6, 0x4E2A}, {0xB9FA, 0x56FD}, {0xB5BD, 0x5230}, {0xCBB5, 0x8BF4}, {0xC3C7, 0x4EEC},
    // 为子和你地
    {0xCEAA, 0x4E3A}, {0xD7D3, 0x5B50}, {0xBACD, 0x548C}, {0xC4E3, 0x4F60}, {0xB5D8, 0x5730},
    // 出道也时年
    {0xB3F6, 0x51FA}, {0xB5C0, 0x9053}, {0xD2B2, 0x4E5F}, {0xCAB1, 0x65F6}, {0xC4EA, 0x5E74},
    // 得就那要下
    {0xB5C3, 0x5F97}, {0xBECD, 0x5C31}, {0xC4C7, 0x90A3}, {0xD2AA, 0x8981}, {0xCFC2, 0x4E0B},
    // 以生会自着
    {0xD2D4, 0x4EE5}, {0xC9FA, 0x751F}, {0xBBE1, 0x4F1A}, {0xD7D4, 0x81EA}, {0xD7C5, 0x7740},
    // 去之过家学
    {0xC8A5, 0x53BB}, {0xD6AE, 0x4E4B}, {0xB9FD, 0x8FC7}, {0xBCD2, 0x5BB6}, {0xD1A7, 0x5B66},
    // 对可她里后
    {0xB6D4, 0x5BF9}, {0xBFC9, 0x53EF}, {0xCBFD, 0x5979}, {0xC0EF, 0x91CC}, {0xBAF3, 0x540E},
    // 小么心多天
    {0xD0A1, 0x5C0F}, {0xC3B4, 0x4E48}, {0xD0C4, 0x5FC3}, {0xB6E0, 0x591A}, {0xCCEC, 0x5929},
    // 而能好都然
    {0xB6F8, 0x800C}, {0xC4DC, 0x80FD}, {0xBAC3, 0x597D}, {0xB6BC, 0x90FD}, {0xC8BB, 0x7136},
    // 没日于起还
    {0xC3BB, 0x6CA1}, {0xC8D5, 0x65E5}, {0xD3DA, 0x4E8E}, {0xC6F0, 0x8D77}, {0xBBB9, 0x8FD8},
    // 发成事只作
    {0xB7A2, 0x53D1}, {0xB3C9, 0x6210}, {0xCAC2, 0x4E8B}, {0xD6BB, 0x53EA}, {0xD7F7, 0x4F5C},
    // 当想看文无
    {0xB5B1, 0x5F53}, {0xCFEB, 0x60F3}, {0xBFB4, 0x770B}, {0xCEC4, 0x6587}, {0xCEDE, 0x65E0},
    // 开手十用主
    {0xBFAA, 0x5F00}, {0xCAD6, 0x624B}, {0xCAAE, 0x5341}, {0xD3C3, 0x7528}, {0xD6F7, 0x4E3B},
    // 行方又如前
    {0xD0D0, 0x884C}, {0xB7BD, 0x65B9}, {0xD3D6, 0x53C8}, {0xC8E7, 0x5982}, {0xC7B0, 0x524D},
    // 所本见经头
    {0xCBF9, 0x6240}, {0xB1BE, 0x672C}, {0xBCFB, 0x89C1}, {0xBEAD, 0x7ECF}, {0xCDB7, 0x5934},
    // 面公同三已
    {0xC3E6, 0x9762}, {0xB9AB, 0x516C}, {0xCDAC, 0x540C}, {0xC8FD, 0x4E09}, {0xD2D1, 0x5DF2},
    // 老从动两长
    {0xC0CF, 0x8001}, {0xB4D3, 0x4ECE}, {0xB6AF, 0x52A8}, {0xC1BD, 0x4E24}, {0xB3A4, 0x957F},
    // 知民样现分
    {0xD6AA, 0x77E5}, {0xC3F1, 0x6C11}, {0xD1F9, 0x6837}, {0xCFD6, 0x73B0}, {0xB7D6, 0x5206},
    // 将外但身些
    {0xBDAB, 0x5C06}, {0xCDE2, 0x5916}, {0xB5AB, 0x4F46}, {0xC9ED, 0x8EAB}, {0xD0A9, 0x4E9B},
    // 与高意进把
    {0xD3EB, 0x4E0E}, {0xB8DF, 0x9AD8}, {0xD2E2, 0x610F}, {0xBDF8, 0x8FDB}, {0xB0D1, 0x628A},
    // 法此实回二
    {0xB7A8, 0x6CD5}, {0xB4CB, 0x6B64}, {0xCAB5, 0x5B9E}, {0xBBD8, 0x56DE}, {0xB6FE, 0x4E8C},
    // 理美点月明
    {0xC0ED, 0x7406}, {0xC3C0, 0x7F8E}, {0xB5E3, 0x70B9}, {0xD4C2, 0x6708}, {0xC3F7, 0x660E},
    // 其种声全工
    {0xC6E4, 0x5176}, {0xD6D6, 0x79CD}, {0xC9F9, 0x58F0}, {0xC8AB, 0x5168}, {0xB9A4, 0x5DE5},
    // 己话儿者向
    {0xBCBA, 0x5DF1}, {0xBBB0, 0x8BDD}, {0xB6F9, 0x513F}, {0xD5DF, 0x8005}, {0xCFF2, 0x5411},
    // 情部正名定
    {0xC7E9, 0x60C5}, {0xB2BF, 0x90E8}, {0xD5FD, 0x6B63}, {0xC3FB, 0x540D}, {0xB6A8, 0x5B9A},
    // 女问力机给
    {0xC5AE, 0x5973}, {0xCECA, 0x95EE}, {0xC1A6, 0x529B}, {0xBBFA, 0x673A}, {0xB8F8, 0x7ED9},
    // 等几很业最
    {0xB5C8, 0x7B49}, {0xBCB8, 0x51E0}, {0xBADC, 0x5F88}, {0xD2B5, 0x4E1A}, {0xD7EE, 0x6700},
    // 间新什打便
    {0xBCE4, 0x95F4}, {0xD0C2, 0x65B0}, {0xCAB2, 0x4EC0}, {0xB4F2, 0x6253}, {0xB1E3, 0x4FBF},
    // 位因重被走
    {0xCEBB, 0x4F4D}, {0xD2F2, 0x56E0}, {0xD6D8, 0x91CD}, {0xB1BB, 0x88AB}, {0xD7DF, 0x8D70},
    // 电四第门相
    {0xB5E7, 0x7535}, {0xCBC4, 0x56DB}, {0xB5DA, 0x7B2C}, {0xC3C5, 0x95E8}, {0xCFE0, 0x76F8},
    // 次东政海口
    {0xB4CE, 0x6B21}, {0xB6AB, 0x4E1C}, {0xD5FE, 0x653F}, {0xBAA3, 0x6D77}, {0xBFDA, 0x53E3},
    // 使教西再平
    {0xCAB9, 0x4F7F}, {0xBDCC, 0x6559}, {0xCEF7, 0x897F}, {0xD4D9, 0x518D}, {0xC6BD, 0x5E73},
    // 真听世气信
    {0xD5E6, 0x771F}, {0xCCFD, 0x542C}, {0xCAC0, 0x4E16}, {0xC6F8, 0x6C14}, {0xD0C5, 0x4FE1},
    // 北少关并内
    {0xB1B1, 0x5317}, {0xC9D9, 0x5C11}, {0xB9D8, 0x5173}, {0xB2A2, 0x5E76}, {0xC4DA, 0x5185},
    // 加化由却代
    {0xBCD3, 0x52A0}, {0xBBAF, 0x5316}, {0xD3C9, 0x7531}, {0xC8B4, 0x5374}, {0xB4FA, 0x4EE3},
    // 军产入先山
    {0xBEFC, 0x519B}, {0xB2FA, 0x4EA7}, {0xC8EB, 0x5165}, {0xCFC8, 0x5148}, {0xC9BD, 0x5C71},
    // 五太水万市
    {0xCEE5, 0x4E94}, {0xCCAB, 0x592A}, {0xCBAE, 0x6C34}, {0xCDF2, 0x4E07}, {0xCAD0, 0x5E02},
    // 眼体别处总
    {0xD1DB, 0x773C}, {0xCCE5, 0x4F53}, {0xB1F0, 0x522B}, {0xB4A6, 0x5904}, {0xD7DC, 0x603B},
    // 才场师书比
    {0xB2C5, 0x624D}, {0xB3A1, 0x573A}, {0xCAA6, 0x5E08}, {0xCAE9, 0x4E66}, {0xB1C8, 0x6BD4},
    // 住员九笑性
    {0xD7A1, 0x4F4F}, {0xD4B1, 0x5458}, {0xBEC5, 0x4E5D}, {0xD0A6, 0x7B11}, {0xD0D4, 0x6027},
    // 通目华报立
    {0xCDA8, 0x901A}, {0xC4BF, 0x76EE}, {0xBBAA, 0x534E}, {0xB1A8, 0x62A5}, {0xC1A2, 0x7ACB},
    // 马命张活难
    {0xC2ED, 0x9A6C}, {0xC3FC, 0x547D}, {0xD5C5, 0x5F20}, {0xBBEE, 0x6D3B}, {0xC4D1, 0x96BE},
    // 神数件安表
    {0xC9F1, 0x795E}, {0xCAFD, 0x6570}, {0xBCFE, 0x4EF6}, {0xB0B2, 0x5B89}, {0xB1ED, 0x8868},
    // 原车白应路
    {0xD4AD, 0x539F}, {0xB3B5, 0x8F66}, {0xB0D7, 0x767D}, {0xD3A6, 0x5E94}, {0xC2B7, 0x8DEF},
    // 期叫死常提
    {0xC6DA, 0x671F}, {0xBDD0, 0x53EB}, {0xCBC0, 0x6B7B}, {0xB3A3, 0x5E38}, {0xCCE1, 0x63D0},
    // 感金何更反
    {0xB8D0, 0x611F}, {0xBDF0, 0x91D1}, {0xBACE, 0x4F55}, {0xB8FC, 0x66F4}, {0xB7B4, 0x53CD},
    // 合放做系计
    {0xBACF, 0x5408}, {0xB7C5, 0x653E}, {0xD7F6, 0x505A}, {0xCFB5, 0x7CFB}, {0xBCC6, 0x8BA1},
    // 或司利受光
    {0xBBF2, 0x6216}, {0xCBBE, 0x53F8}, {0xC0FB, 0x5229}, {0xCADC, 0x53D7}, {0xB9E2, 0x5149},
    // 王果亲界及
    {0xCDF5, 0x738B}, {0xB9FB, 0x679C}, {0xC7D7, 0x4EB2}, {0xBDE7, 0x754C}, {0xBCB0, 0x53CA},
    // 今京务制解
    {0xBDF1, 0x4ECA}, {0xBEA9, 0x4EAC}, {0xCEF1, 0x52A1}, {0xD6C6, 0x5236}, {0xBDE2, 0x89E3},
    // 各任至清物
    {0xB8F7, 0x5404}, {0xC8CE, 0x4EFB}, {0xD6C1, 0x81F3}, {0xC7E5, 0x6E05}, {0xCEEF, 0x7269},
    // 台象记边共
    {0xCCA8, 0x53F0}, {0xCFF3, 0x8C61}, {0xBCC7, 0x8BB0}, {0xB1DF, 0x8FB9}, {0xB9B2, 0x5171},
    // 风战干接它
    {0xB7E7, 0x98CE}, {0xD5BD, 0x6218}, {0xB8C9, 0x5E72}, {0xBDD3, 0x63A5}, {0xCBFC, 0x5B83},
    // 许八特觉望
    {0xD0ED, 0x8BB8}, {0xB0CB, 0x516B}, {0xCCD8, 0x7279}, {0xBEF5, 0x89C9}, {0xCDFB, 0x671B},
    // 直服毛林题
    {0xD6B1, 0x76F4}, {0xB7FE, 0x670D}, {0xC3AB, 0x6BDB}, {0xC1D6, 0x6797}, {0xCCE2, 0x9898},
    // 建南度统色
    {0xBDA8, 0x5EFA}, {0xC4CF, 0x5357}, {0xB6C8, 0x5EA6}, {0xCDB3, 0x7EDF}, {0xC9AB, 0x8272},
    // 字请交爱让
    {0xD7D6, 0x5B57}, {0xC7EB, 0x8BF7}, {0xBDBB, 0x4EA4}, {0xB0AE, 0x7231}, {0xC8C3, 0x8BA9},
    // 认算论百吃
    {0xC8CF, 0x8BA4}, {0xCBE3, 0x7B97}, {0xC2DB, 0x8BBA}, {0xB0D9, 0x767E}, {0xB3D4, 0x5403},
    // 义科怎元社
    {0xD2E5, 0x4E49}, {0xBFC6, 0x79D1}, {0xD4F5, 0x600E}, {0xD4AA, 0x5143}, {0xC9E7, 0x793E},
    // 术结六功指
    {0xCAF5, 0x672F}, {0xBDE1, 0x7ED3}, {0xC1F9, 0x516D}, {0xB9A6, 0x529F}, {0xD6B8, 0x6307},
    // 思非流每青
    {0xCBBC, 0x601D}, {0xB7C7, 0x975E}, {0xC1F7, 0x6D41}, {0xC3BF, 0x6BCF}, {0xC7E0, 0x9752},
    // 管夫连远资
    {0xB9DC, 0x7BA1}, {0xB7F2, 0x592B}, {0xC1AC, 0x8FDE}, {0xD4B6, 0x8FDC}, {0xD7CA, 0x8D44},
    // 队跟带花快
    {0xB6D3, 0x961F}, {0xB8FA, 0x8DDF}, {0xB4F8, 0x5E26}, {0xBBA8, 0x82B1}, {0xBFEC, 0x5FEB},
    // 条院变联言
    {0xCCF5, 0x6761}, {0xD4BA, 0x9662}, {0xB1E4, 0x53D8}, {0xC1AA, 0x8054}, {0xD1D4, 0x8A00},
    // 权往展该领
    {0xC8A8, 0x6743}, {0xCDF9, 0x5F80}, {0xD5B9, 0x5C55}, {0xB8C3, 0x8BE5}, {0xC1EC, 0x9886},
    // 传近留红治
    {0xB4AB, 0x4F20}, {0xBDFC, 0x8FD1}, {0xC1F4, 0x7559}, {0xBAEC, 0x7EA2}, {0xD6CE, 0x6CBB},
    // 决周保达办
    {0xBEF6, 0x51B3}, {0xD6DC, 0x5468}, {0xB1A3, 0x4FDD}, {0xB4EF, 0x8FBE}, {0xB0EC, 0x529E},
    // 运武半候七
    {0xD4CB, 0x8FD0}, {0xCEE4, 0x6B66}, {0xB0EB, 0x534A}, {0xBAF2, 0x5019}, {0xC6DF, 0x4E03},
    // 必城父强步
    {0xB1D8, 0x5FC5}, {0xB3C7, 0x57CE}, {0xB8B8, 0x7236}, {0xC7BF, 0x5F3A}, {0xB2BD, 0x6B65},
    // 完革深区即
    {0xCDEA, 0x5B8C}, {0xB8EF, 0x9769}, {0xC9EE, 0x6DF1}, {0xC7F8, 0x533A}, {0xBCB4, 0x5373},
    // 求品士转量
    {0xC7F3, 0x6C42}, {0xC6B7, 0x54C1}, {0xCABF, 0x58EB}, {0xD7AA, 0x8F6C}, {0xC1BF, 0x91CF},
    // 空甚众技轻
    {0xBFD5, 0x7A7A}, {0xC9F5, 0x751A}, {0xD6DA, 0x4F17}, {0xBCBC, 0x6280}, {0xC7E1, 0x8F7B},
    // 程告江语英
    {0xB3CC, 0x7A0B}, {0xB8E6, 0x544A}, {0xBDAD, 0x6C5F}, {0xD3EF, 0x8BED}, {0xD3A2, 0x82F1},
    // 基派满式李
    {0xBBF9, 0x57FA}, {0xC5C9, 0x6D3E}, {0xC2FA, 0x6EE1}, {0xCABD, 0x5F0F}, {0xC0EE, 0x674E},
    // 息写呢识极
    {0xCFA2, 0x606F}, {0xD0B4, 0x5199}, {0xC4D8, 0x5462}, {0xCAB6, 0x8BC6}, {0xBCAB, 0x6781},
    // 令黄德收脸
    {0xC1EE, 0x4EE4}, {0xBBC6, 0x9EC4}, {0xB5C2, 0x5FB7}, {0xCAD5, 0x6536}, {0xC1B3, 0x8138},
    // 钱党倒未持
    {0xC7AE, 0x94B1}, {0xB5B3, 0x515A}, {0xB5B9, 0x5012}, {0xCEB4, 0x672A}, {0xB3D6, 0x6301},
    // 取设始版双
    {0xC8A1, 0x53D6}, {0xC9E8, 0x8BBE}, {0xCABC, 0x59CB}, {0xB0E6, 0x7248}, {0xCBAB, 0x53CC},
    // 历越史商千
    {0xC0FA, 0x5386}, {0xD4BD, 0x8D8A}, {0xCAB7, 0x53F2}, {0xC9CC, 0x5546}, {0xC7A7, 0x5343},
    // 片容研像找
    {0xC6AC, 0x7247}, {0xC8DD, 0x5BB9}, {0xD1D0, 0x7814}, {0xCFF1, 0x50CF}, {0xD5D2, 0x627E},
    // 友孩站广改
    {0xD3D1, 0x53CB}, {0xBAA2, 0x5B69}, {0xD5BE, 0x7AD9}, {0xB9E3, 0x5E7F}, {0xB8C4, 0x6539},
    // 议形委早房
    {0xD2E9, 0x8BAE}, {0xD0CE, 0x5F62}, {0xCEAF, 0x59D4}, {0xD4E7, 0x65E9}, {0xB7BF, 0x623F},
    // 音火际则首
    {0xD2F4, 0x97F3}, {0xBBF0, 0x706B}, {0xBCCA, 0x9645}, {0xD4F2, 0x5219}, {0xCAD7, 0x9996},
    // 单据导影失
    {0xB5A5, 0x5355}, {0xBEDD, 0x636E}, {0xB5BC, 0x5BFC}, {0xD3B0, 0x5F71}, {0xCAA7, 0x5931},
    // 拿网香似斯
    {0xC4C3, 0x62FF}, {0xCDF8, 0x7F51}, {0xCFE3, 0x9999}, {0xCBC6, 0x4F3C}, {0xCBB9, 0x65AF},
    // 专石若兵弟
    {0xD7A8, 0x4E13}, {0xCAAF, 0x77F3}, {0xC8F4, 0x82E5}, {0xB1F8, 0x5175}, {0xB5DC, 0x5F1F},
    // 谁校读志飞
    {0xCBAD, 0x8C01}, {0xD0A3, 0x6821}, {0xB6C1, 0x8BFB}, {0xD6BE, 0x5FD7}, {0xB7C9, 0x98DE},
    // 观争究包组
    {0xB9DB, 0x89C2}, {0xD5F9, 0x4E89}, {0xBEBF, 0x7A76}, {0xB0FC, 0x5305}, {0xD7E9, 0x7EC4},
    // 造落视济喜
    {0xD4EC, 0x9020}, {0xC2E4, 0x843D}, {0xCAD3, 0x89C6}, {0xBCC3, 0x6D4E}, {0xCFB2, 0x559C},
    // 离虽坏兴切
    {0xC0EB, 0x79BB}, {0xCBE4, 0x867D}, {0xBBB5, 0x574F}, {0xD0CB, 0x5174}, {0xC7D0, 0x5207},
    // 团
    {0xCDC5, 0x56E2},
};
// clang-format on
constexpr std::size_t kProseCount = sizeof kProse / sizeof kProse[0];

constexpr Char kIdeographicSpace{0xA1A1, 0x3000};
constexpr Char kComma{0xA3AC, 0xFF0C};
constexpr Char kEnumerationComma{0xA1A2, 0x3001};
constexpr Char kColon{0xA3BA, 0xFF1A};
constexpr Char kOpenQuote{0xA1B0, 0x201C};
constexpr Char kCloseQuote{0xA1B1, 0x201D};
constexpr Char kEllipsis{0xA1AD, 0x2026};
constexpr Char kSentenceEnds[] = {
    {0xA1A3, 0x3002}, {0xA1A3, 0x3002}, {0xA1A3, 0x3002}, {0xA3A1, 0xFF01}, {0xA3BF, 0xFF1F}};

// "本书由Ｕ文库整理　ｗｗｗ．ｕｗｋ．ｎｅｔ．": 21 characters.
constexpr Char kBreakLine[] = {
    {0xB1BE, 0x672C}, {0xCAE9, 0x4E66}, {0xD3C9, 0x7531}, {0xA3D5, 0xFF35}, {0xCEC4, 0x6587},
    {0xBFE2, 0x5E93}, {0xD5FB, 0x6574}, {0xC0ED, 0x7406}, {0xA1A1, 0x3000}, {0xA3F7, 0xFF57},
    {0xA3F7, 0xFF57}, {0xA3F7, 0xFF57}, {0xA3AE, 0xFF0E}, {0xA3F5, 0xFF55}, {0xA3F7, 0xFF57},
    {0xA3EB, 0xFF4B}, {0xA3AE, 0xFF0E}, {0xA3EE, 0xFF4E}, {0xA3E5, 0xFF45}, {0xA3F4, 0xFF54},
    {0xA3AE, 0xFF0E}};

constexpr Char kChapterWord{0xB5DA, 0x7B2C};  // 第
constexpr Char kChapterUnit{0xD5C2, 0x7AE0};  // 章
// 零一二三四五六七八九, then 十百千万.
constexpr Char kDigits[] = {{0xC1E3, 0x96F6}, {0xD2BB, 0x4E00}, {0xB6FE, 0x4E8C}, {0xC8FD, 0x4E09},
                            {0xCBC4, 0x56DB}, {0xCEE5, 0x4E94}, {0xC1F9, 0x516D}, {0xC6DF, 0x4E03},
                            {0xB0CB, 0x516B}, {0xBEC5, 0x4E5D}};
constexpr Char kPowers[] = {{0, 0}, {0xCAAE, 0x5341}, {0xB0D9, 0x767E}, {0xC7A7, 0x5343}};
constexpr Char kTenThousand{0xCDF2, 0x4E07};

/// SplitMix64: small, fast and the same on every compiler, unlike the
/// distributions of <random>.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  /// A number in [0, bound), bound > 0.
  std::uint32_t Below(std::uint32_t bound) {
    return static_cast<std::uint32_t>((Next() >> 32) * bound >> 32);
  }

  /// A number in [low, high].
  std::uint32_t Between(std::uint32_t low, std::uint32_t high) {
    return low + Below(high - low + 1);
  }

 private:
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  std::uint64_t state_;
};

/// One text in both encodings at once: every character appended goes to the
/// GB18030 bytes and to the UTF-8 bytes.
struct TwinText {
  std::string gb;
  std::string utf8;

  void Append(Char c) {
    gb.push_back(static_cast<char>(c.gb >> 8));
    gb.push_back(static_cast<char>(c.gb & 0xFF));
    // Every character here lies in U+0800..U+FFFF: three UTF-8 bytes.
    utf8.push_back(static_cast<char>(0xE0 | (c.unicode >> 12)));
    utf8.push_back(static_cast<char>(0x80 | ((c.unicode >> 6) & 0x3F)));
    utf8.push_back(static_cast<char>(0x80 | (c.unicode & 0x3F)));
  }

  void AppendAscii(char c) {
    gb.push_back(c);
    utf8.push_back(c);
  }

  void EndLine() {
    AppendAscii('\r');
    AppendAscii('\n');
  }

  void Clear() {
    gb.clear();
    utf8.clear();
  }
};

/// True for a character that must not open a line of prose: a line starting
/// with 第 or with the first character of a section word (序章, 楔子, 引子,
/// 前言, 尾声, 后记, 终章, 番外) could read as a chapter heading, and the
/// benchmark's tools must cut only where it means them to.
bool CouldOpenHeading(Char c) {
  static constexpr std::uint16_t kOpeners[] = {0xB5DA, 0xD0F2, 0xD0A8, 0xD2FD, 0xC7B0,
                                               0xCEB2, 0xBAF3, 0xD6D5, 0xB7AC};
  for (std::uint16_t gb : kOpeners) {
    if (c.gb == gb) return true;
  }
  return false;
}

/// Appends `length` prose characters with commas inside; when `opensLine`
/// (the first words of a line, indent aside), the first is one that cannot
/// start a heading.
void AppendWords(TwinText& text, Random& random, std::uint32_t length, bool opensLine) {
  std::uint32_t sinceComma = 0;
  for (std::uint32_t i = 0; i < length; ++i) {
    if (sinceComma > 4 && random.Below(9) == 0 && i + 2 < length) {
      text.Append(random.Below(6) == 0 ? kEnumerationComma : kComma);
      sinceComma = 0;
      continue;
    }
    Char c = kProse[random.Below(kProseCount)];
    while (opensLine && i == 0 && CouldOpenHeading(c)) {
      c = kProse[random.Below(kProseCount)];
    }
    text.Append(c);
    ++sinceComma;
  }
}

/// Appends a sentence: `length` prose characters and its closing mark.
void AppendSentence(TwinText& text, Random& random, std::uint32_t length, bool opensLine) {
  AppendWords(text, random, length, opensLine);
  if (random.Below(25) == 0) {
    text.Append(kEllipsis);
    text.Append(kEllipsis);
  } else {
    text.Append(kSentenceEnds[random.Below(std::size(kSentenceEnds))]);
  }
}

/// Appends one paragraph line: indented narration, or a line of dialogue,
/// of varied length (a few characters to several hundred).
void AppendParagraph(TwinText& text, Random& random) {
  const bool indented = random.Below(10) != 0;
  if (indented) {
    text.Append(kIdeographicSpace);
    text.Append(kIdeographicSpace);
  }
  const bool dialogue = random.Below(4) == 0;
  if (dialogue) {
    // A speaker, a colon, then the words in quotes.
    AppendWords(text, random, random.Between(2, 6), true);
    text.Append(kColon);
    text.Append(kOpenQuote);
  }
  const std::uint32_t sentences =
      random.Below(3) == 0 ? random.Between(1, 2) : random.Between(2, 7);
  for (std::uint32_t s = 0; s < sentences; ++s) {
    // Short sentences are common, long ones rare.
    const std::uint32_t length =
        random.Below(5) == 0 ? random.Between(20, 60) : random.Between(3, 18);
    AppendSentence(text, random, length, s == 0 && !dialogue);
  }
  if (dialogue) text.Append(kCloseQuote);
  text.EndLine();
}

/// Appends one chapter's text: paragraphs, with blank lines of the kinds
/// novels hold (empty, or only spaces) between some of them, about
/// `targetBytes` of GB18030.
void AppendChapter(TwinText& text, Random& random, std::size_t targetBytes) {
  const std::size_t start = text.gb.size();
  while (text.gb.size() - start < targetBytes) {
    AppendParagraph(text, random);
    const std::uint32_t gap = random.Below(12);
    if (gap < 5) {
      text.EndLine();
    } else if (gap == 5) {
      text.Append(kIdeographicSpace);
      text.Append(kIdeographicSpace);
      text.EndLine();
    } else if (gap == 6) {
      text.AppendAscii(' ');
      text.AppendAscii(' ');
      text.EndLine();
    }
  }
}

/// Appends `number` (1..99999) in Chinese numerals as headings spell it:
/// 一, 十, 十二, 二十, 一百零五, 一千二百三十四, 二万零一十.
void AppendChineseNumber(TwinText& text, std::uint32_t number) {
  const std::uint32_t tenThousands = number / 10000;
  std::uint32_t rest = number % 10000;
  if (tenThousands > 0) {
    text.Append(kDigits[tenThousands]);
    text.Append(kTenThousand);
    if (rest == 0) return;
    if (rest < 1000) text.Append(kDigits[0]);
  }
  bool pendingZero = false;
  bool wroteAny = tenThousands > 0;
  for (int power = 3; power >= 0; --power) {
    std::uint32_t scale = 1;
    for (int i = 0; i < power; ++i) scale *= 10;
    const std::uint32_t digit = rest / scale;
    rest %= scale;
    if (digit == 0) {
      pendingZero = wroteAny;
      continue;
    }
    if (pendingZero) text.Append(kDigits[0]);
    pendingZero = false;
    // Ten to nineteen at the head of a number read 十, 十一 …, not 一十.
    if (!(power == 1 && digit == 1 && !wroteAny)) text.Append(kDigits[digit]);
    if (power > 0) text.Append(kPowers[power]);
    wroteAny = true;
  }
}

/// Appends a heading's title, 2 to 8 prose characters, and ends its line.
void AppendTitle(TwinText& text, Random& random) {
  const std::uint32_t titleLength = random.Between(2, 8);
  for (std::uint32_t i = 0; i < titleLength; ++i) text.Append(kProse[random.Below(kProseCount)]);
  text.EndLine();
}

/// Appends the heading line "第N章 TITLE" of chapter `number`.
void AppendHeading(TwinText& text, Random& random, std::uint32_t number) {
  text.Append(kChapterWord);
  AppendChineseNumber(text, number);
  text.Append(kChapterUnit);
  text.AppendAscii(' ');
  AppendTitle(text, random);
}

/// Appends `number` in ASCII digits, padded with zeros to `width`.
void AppendDigits(TwinText& text, std::uint32_t number, int width = 1) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%0*u", width, number);
  for (const char* c = digits; *c != '\0'; ++c) text.AppendAscii(*c);
}

constexpr Char kOpenLenticular{0xA1BE, 0x3010};    // 【
constexpr Char kCloseLenticular{0xA1BF, 0x3011};   // 】
constexpr Char kOpenParenthesis{0xA3A8, 0xFF08};   // （
constexpr Char kCloseParenthesis{0xA3A9, 0xFF09};  // ）
constexpr Char kWhiteStar{0xA1EE, 0x2606};         // ☆

/// The heading forms of the --family novels.
enum class Family {
  kEnglish,
  kNumberMark,
  kBracketed,
  kNumberUnit,
  kBareNumber,
  kChineseComma,
  kParenthesized,
  kStar,
  kLayout,  // a title without a number, alone between blank lines
};
constexpr struct {
  const char* name;
  Family family;
} kFamilies[] = {{"english", Family::kEnglish},
                 {"number-mark", Family::kNumberMark},
                 {"bracketed", Family::kBracketed},
                 {"number-unit", Family::kNumberUnit},
                 {"bare-number", Family::kBareNumber},
                 {"chinese-comma", Family::kChineseComma},
                 {"parenthesized", Family::kParenthesized},
                 {"star", Family::kStar},
                 {"layout", Family::kLayout}};

/// Appends the heading line of chapter `number` in `family`, with the same
/// title as AppendHeading's.
void AppendFamilyHeading(TwinText& text, Random& random, std::uint32_t number, Family family) {
  switch (family) {
    case Family::kEnglish:
      for (const char* c = "Chapter "; *c != '\0'; ++c) text.AppendAscii(*c);
      AppendDigits(text, number);
      text.AppendAscii(':');
      text.AppendAscii(' ');
      break;
    case Family::kNumberMark:
      AppendDigits(text, number);
      text.Append(kEnumerationComma);
      break;
    case Family::kBracketed:
      text.Append(kOpenLenticular);
      text.Append(kChapterWord);
      AppendChineseNumber(text, number);
      text.Append(kChapterUnit);
      text.Append(kCloseLenticular);
      break;
    case Family::kNumberUnit:
      AppendChineseNumber(text, number);
      text.Append(kChapterUnit);
      text.AppendAscii(' ');
      break;
    case Family::kBareNumber:
      AppendDigits(text, number, 4);
      text.AppendAscii(' ');
      break;
    case Family::kChineseComma:
      AppendChineseNumber(text, number);
      text.Append(kEnumerationComma);
      break;
    case Family::kParenthesized:
      text.Append(kOpenParenthesis);
      AppendChineseNumber(text, number);
      text.Append(kCloseParenthesis);
      break;
    case Family::kStar:
      text.Append(kWhiteStar);
      text.Append(kEnumerationComma);
      break;
    case Family::kLayout: {
      // Two blank lines above it, which no paragraph has, and one below.
      text.EndLine();
      text.EndLine();
      const std::uint32_t titleLength = random.Between(2, 8);
      for (std::uint32_t i = 0; i < titleLength; ++i) {
        Char c = kProse[random.Below(kProseCount)];
        // Nor a numeral: "五章" would be a numbered heading.
        const auto numeral = [](Char d) {
          for (const Char n : kDigits) {
            if (n.gb == d.gb) return true;
          }
          return d.gb == kPowers[1].gb || d.gb == kPowers[2].gb || d.gb == kPowers[3].gb ||
                 d.gb == kTenThousand.gb;
        };
        while (i == 0 && (CouldOpenHeading(c) || numeral(c))) {
          c = kProse[random.Below(kProseCount)];
        }
        text.Append(c);
      }
      text.EndLine();
      text.EndLine();
      return;
    }
  }
  AppendTitle(text, random);
}

/// An output file with a large buffer; every failure ends the program with
/// a message naming the file.
class OutputFile {
 public:
  explicit OutputFile(const char* path) : path_(path), file_(std::fopen(path, "wb")) {
    if (file_ == nullptr) Fail("cannot create");
    buffer_.resize(1 << 20);
    std::setvbuf(file_, buffer_.data(), _IOFBF, buffer_.size());
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() {
    if (file_ != nullptr) std::fclose(file_);
  }

  void Write(const std::string& bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail("cannot write");
  }

  void Close() {
    std::FILE* file = file_;
    file_ = nullptr;
    if (std::fclose(file) != 0) Fail("cannot write");
  }

 private:
  [[noreturn]] void Fail(const char* what) const {
    std::fprintf(stderr, "make_novel: %s %s: %s\n", what, path_, std::strerror(errno));
    std::exit(1);
  }

  const char* path_;
  std::FILE* file_;
  std::vector<char> buffer_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr,
                 "usage: make_novel CHAPTERS BREAKS_GB18030 BREAKS_UTF8 HEADINGS_GB18030\n"
                 "       make_novel CHAPTERS --family FAMILY HEADINGS_GB18030\n");
    return 2;
  }
  char* end = nullptr;
  const unsigned long chapters = std::strtoul(argv[1], &end, 10);
  if (*end != '\0' || chapters == 0 || chapters > 99999) {
    std::fprintf(stderr, "make_novel: CHAPTERS must be 1 to 99999\n");
    return 2;
  }
  const bool oneFamily = std::strcmp(argv[2], "--family") == 0;
  Family family = Family::kEnglish;
  if (oneFamily) {
    bool known = false;
    for (const auto& entry : kFamilies) {
      if (std::strcmp(argv[3], entry.name) == 0) {
        family = entry.family;
        known = true;
      }
    }
    if (!known) {
      std::fprintf(stderr, "make_novel: unknown family %s\n", argv[3]);
      return 2;
    }
    OutputFile headings(argv[4]);
    Random random(20261222);
    TwinText chapter;
    TwinText heading;
    for (std::uint32_t number = 1; number <= chapters; ++number) {
      chapter.Clear();
      heading.Clear();
      AppendFamilyHeading(heading, random, number, family);
      AppendChapter(chapter, random, random.Between(6000, 14000));
      headings.Write(heading.gb);
      headings.Write(chapter.gb);
    }
    headings.Close();
    return 0;
  }
  OutputFile breaksGb(argv[2]);
  OutputFile breaksUtf8(argv[3]);
  OutputFile headingsGb(argv[4]);

  TwinText breakLine;
  for (Char c : kBreakLine) breakLine.Append(c);
  breakLine.EndLine();

  Random random(20261222);
  TwinText chapter;
  TwinText heading;
  for (std::uint32_t number = 1; number <= chapters; ++number) {
    chapter.Clear();
    heading.Clear();
    AppendHeading(heading, random, number);
    // Chapters of 6 to 14 KB of GB18030, about 10 KB on average.
    AppendChapter(chapter, random, random.Between(6000, 14000));
    breaksGb.Write(chapter.gb);
    breaksGb.Write(breakLine.gb);
    breaksUtf8.Write(chapter.utf8);
    breaksUtf8.Write(breakLine.utf8);
    headingsGb.Write(heading.gb);
    headingsGb.Write(chapter.gb);
  }
  breaksGb.Close();
  breaksUtf8.Close();
  headingsGb.Close();
  return 0;
}
