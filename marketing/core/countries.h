#pragma once
// The two-letter country codes of ISO 3166-1 alpha-2, numbered from 1 in the order of the standard's
// list by English short name (AF = 1, AX = 2, AL = 3, ... US = 236, ... ZW = 249). A value's name is
// the code itself; data names countries by code ("activeCountryCodes": ["US", "GB"]). None (0) is no
// country: what a device reports when its locale names none.
//
// The list is longer than the reflection registry's enumeration descriptions allow, so the enumeration
// and its names are generated together from one list below and read through CountryFromCode and
// CountryCode, never spelled twice.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/field_codec.h"

namespace vowline::marketing {

// clang-format off
#define VOWLINE_MARKETING_COUNTRIES(X) \
  X(AF) X(AX) X(AL) X(DZ) X(AS) X(AD) X(AO) X(AI) X(AQ) X(AG) X(AR) X(AM) X(AW) X(AU) X(AT) X(AZ) \
  X(BS) X(BH) X(BD) X(BB) X(BY) X(BE) X(BZ) X(BJ) X(BM) X(BT) X(BO) X(BQ) X(BA) X(BW) X(BV) X(BR) \
  X(IO) X(BN) X(BG) X(BF) X(BI) X(CV) X(KH) X(CM) X(CA) X(KY) X(CF) X(TD) X(CL) X(CN) X(CX) X(CC) \
  X(CO) X(KM) X(CG) X(CD) X(CK) X(CR) X(CI) X(HR) X(CU) X(CW) X(CY) X(CZ) X(DK) X(DJ) X(DM) X(DO) \
  X(EC) X(EG) X(SV) X(GQ) X(ER) X(EE) X(SZ) X(ET) X(FK) X(FO) X(FJ) X(FI) X(FR) X(GF) X(PF) X(TF) \
  X(GA) X(GM) X(GE) X(DE) X(GH) X(GI) X(GR) X(GL) X(GD) X(GP) X(GU) X(GT) X(GG) X(GN) X(GW) X(GY) \
  X(HT) X(HM) X(VA) X(HN) X(HK) X(HU) X(IS) X(IN) X(ID) X(IR) X(IQ) X(IE) X(IM) X(IL) X(IT) X(JM) \
  X(JP) X(JE) X(JO) X(KZ) X(KE) X(KI) X(KP) X(KR) X(KW) X(KG) X(LA) X(LV) X(LB) X(LS) X(LR) X(LY) \
  X(LI) X(LT) X(LU) X(MO) X(MG) X(MW) X(MY) X(MV) X(ML) X(MT) X(MH) X(MQ) X(MR) X(MU) X(YT) X(MX) \
  X(FM) X(MD) X(MC) X(MN) X(ME) X(MS) X(MA) X(MZ) X(MM) X(NA) X(NR) X(NP) X(NL) X(NC) X(NZ) X(NI) \
  X(NE) X(NG) X(NU) X(NF) X(MK) X(MP) X(NO) X(OM) X(PK) X(PW) X(PS) X(PA) X(PG) X(PY) X(PE) X(PH) \
  X(PN) X(PL) X(PT) X(PR) X(QA) X(RE) X(RO) X(RU) X(RW) X(BL) X(SH) X(KN) X(LC) X(MF) X(PM) X(VC) \
  X(WS) X(SM) X(ST) X(SA) X(SN) X(RS) X(SC) X(SL) X(SG) X(SX) X(SK) X(SI) X(SB) X(SO) X(ZA) X(GS) \
  X(SS) X(ES) X(LK) X(SD) X(SR) X(SJ) X(SE) X(CH) X(SY) X(TW) X(TJ) X(TZ) X(TH) X(TL) X(TG) X(TK) \
  X(TO) X(TT) X(TN) X(TR) X(TM) X(TC) X(TV) X(UG) X(UA) X(AE) X(GB) X(US) X(UM) X(UY) X(UZ) X(VU) \
  X(VE) X(VN) X(VG) X(VI) X(WF) X(EH) X(YE) X(ZM) X(ZW)
// clang-format on

enum class Countries : std::int32_t {
  None = 0,
#define VOWLINE_COUNTRY_ENUMERATOR(code) code,
  VOWLINE_MARKETING_COUNTRIES(VOWLINE_COUNTRY_ENUMERATOR)
#undef VOWLINE_COUNTRY_ENUMERATOR
};

inline constexpr std::array<std::string_view, 250> kCountryCodes = {
    "",
#define VOWLINE_COUNTRY_NAME(code) #code,
    VOWLINE_MARKETING_COUNTRIES(VOWLINE_COUNTRY_NAME)
#undef VOWLINE_COUNTRY_NAME
};

// The code of a value ("US"), "" for None or a number outside the list.
constexpr std::string_view CountryCode(Countries country) {
  const auto index = static_cast<std::int32_t>(country);
  return index > 0 && index < static_cast<std::int32_t>(kCountryCodes.size()) ? kCountryCodes[index] : "";
}

// The value a code names, matched exactly (upper case); none for anything else, "" included.
std::optional<Countries> CountryFromCode(std::string_view code);

}  // namespace vowline::marketing

namespace vowline::engine {

template <>
struct FieldCodec<marketing::Countries> {
  static bool Read(const Json& j, marketing::Countries& v, FieldContext&, std::string& problem);
  static Json Write(marketing::Countries v) { return std::string(marketing::CountryCode(v)); }
};

}  // namespace vowline::engine
