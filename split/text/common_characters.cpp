#include "split/text/common_characters.h"

#include <bitset>
#include <string_view>

#include "split/text/encoding.h"

namespace tolvane {

namespace {

/// The most frequent characters of modern and classical Chinese prose, each
/// in both its simplified and its traditional form where they differ, and
/// the punctuation of Chinese text. Which ones exactly matters little: a
/// text in its own encoding has most of its characters among them, the
/// same bytes read in another encoding next to none.
constexpr std::u8string_view kCommon =
    u8"，。、；：？！「」『』“”‘’《》（）…—　"
    u8"的一是不了人我在有他她它这這个個们們中来來上大为為和国國地到以说說时時要就出会會可也你对對"
    u8"生能而子那得于於着著下自之年过過发發后後作里裡用道行所然家种種事成方多经經么麼去法学學如都同"
    u8"现現当當没沒动動面起看定天分还還进進好小部其些主样樣理心本前开開但因只从從想实實日军軍者意无"
    u8"無力与與长長把机機十民第公此已工使情明性知全三又关關点點正业業外将將两兩高间間由问問很最重并"
    u8"物手应應战戰向头頭文体體政美相见見被利什二等产產或新己制身果加西月话話合回特代内內信表化老给"
    u8"給世位次度门門任常先海通教儿兒原东東声聲提立及比员員解水名真论論处處走义義各入几幾口认認条條"
    u8"平系气氣题題活更别別打女变變四神总總何电電数數安少报報才结結反受目太量再感建务務做接必场場件"
    u8"计計管期市直德资資命山金指许許统統区區保至队隊形社便空决決治展马馬科司五基眼书書非则則听聽白"
    u8"却卻界达達光放强強即像难難且权權思王象完设設式色路记記南品住告类類求据據程北边邊死张張该該交"
    u8"万萬取拉格望觉覺术術领領共确確传傳师師观觀清今切院让讓识識候带帶导導争爭运運笑飞飛风風步改收"
    u8"根干造言联聯持组組每济濟车車亲親极極林服快办辦议議往元士证證近失转轉夫令准準布始怎呢存未远遠"
    u8"叫台单單影具爱愛击擊流备備兵连連调調深算质質团團集百需价價花华華城石级級府离離况況请請技际際"
    u8"约約示复復病息究线線似官火断斷精满滿支视視消越器容照须須九增写寫称稱八功吗嗎包片史乎查轻輕早"
    u8"曾除农農找装裝广廣显顯吧李标標谈談吃图圖念六引历歷首医醫局突专專费費号號尽盡另周较較注语語仅"
    u8"僅考落青随隨选選列武红紅响響虽雖推势勢参參希古众眾构構房半节節土投某案黑曰矣焉哉吾汝尔爾甚罢"
    u8"罷却便乃遂亦皆欲闻聞拿哥兄弟母父姐妹娘爷爺妈媽先生回转轉叹嘆喜怒笑哭问答忙急连原来來到此处處"
    u8"两兩位个個只隻这這边邊样樣么麼东東西夜日月年时時候今明天地人心手眼口身头頭脸臉衣门門房屋里"
    u8"裡";

std::bitset<0x10000> MakeCommonSet() {
  std::bitset<0x10000> set;
  const std::string_view utf8(reinterpret_cast<const char*>(kCommon.data()), kCommon.size());
  const Encoding encoding = Encoding::Utf8(false);
  for (std::size_t pos = 0; pos < utf8.size();) {
    const TextChar ch = encoding.CharAt(utf8, pos);
    if (ch.code < set.size()) set.set(ch.code);
    pos += ch.length;
  }
  return set;
}

}  // namespace

bool IsCommonCharacter(char32_t code) {
  static const std::bitset<0x10000> common = MakeCommonSet();
  return code < common.size() && common.test(code);
}

}  // namespace tolvane
