// Display names of the library laws: abbreviation, " - ", a descriptive name and, except for the
// dwell, the kind of motion in parentheses.
#include "engine/catalogue.h"

#include <algorithm>
#include <array>

namespace lobewright {

namespace {

// The motion suffix a display name may carry; none produces an empty suffix in kindText, so
// entries of that kind never get parentheses.
enum class Kind { none, rise, fall, ret };

// code is the only field curveDisplayName matches on; abbreviation always leads the display text,
// and pt or en supplies the descriptive part according to the language.
struct CurveName {
  std::string_view code, abbreviation, pt, en;
  Kind kind;
};

// Lookup is a linear scan that stops at the first entry whose code matches, so a repeated code
// would hide every later entry with it. Many pairs share abbreviation and names and differ only in
// kind, as "VC-S" (rise) and "VC-D" (fall), so without the direction suffix their display names
// are identical.
constexpr std::array<CurveName, 65> kNames = {{
    {"W", "DW", "Parada", "Dwell", Kind::none},
    {"C1", "C1", "Cicloide 1ª metade", "Cycloid 1st half", Kind::rise},
    {"C2", "C2", "Cicloide 2ª metade", "Cycloid 2nd half", Kind::rise},
    {"C3", "C3", "Cicloide 1ª metade", "Cycloid 1st half", Kind::fall},
    {"C4", "C4", "Cicloide 2ª metade", "Cycloid 2nd half", Kind::fall},
    {"C5", "C5", "Cicloide completa", "Complete cycloid", Kind::rise},
    {"C6", "C6", "Cicloide completa", "Complete cycloid", Kind::fall},
    {"H1", "H1", "Harmônica 1ª metade", "Harmonic 1st half", Kind::rise},
    {"H2", "H2", "Harmônica 2ª metade", "Harmonic 2nd half", Kind::rise},
    {"H3", "H3", "Harmônica 1ª metade", "Harmonic 1st half", Kind::fall},
    {"H4", "H4", "Harmônica 2ª metade", "Harmonic 2nd half", Kind::fall},
    {"H5", "H5", "Harmônica completa", "Complete harmonic", Kind::rise},
    {"H6", "H6", "Harmônica completa", "Complete harmonic", Kind::fall},
    {"P1", "P1", "Polinômio de 8° grau", "8th-degree polynomial", Kind::rise},
    {"P2", "P2", "Polinômio de 8° grau", "8th-degree polynomial", Kind::fall},
    {"VC-S", "VC", "Velocidade constante", "Constant velocity", Kind::rise},
    {"VC-D", "VC", "Velocidade constante", "Constant velocity", Kind::fall},
    {"PAR-S", "PA", "Parabólica", "Parabolic", Kind::rise},
    {"PAR-D", "PA", "Parabólica", "Parabolic", Kind::ret},
    {"DH-S", "DH", "Harmônica dupla", "Double harmonic", Kind::rise},
    {"DH-D", "DH", "Harmônica dupla", "Double harmonic", Kind::ret},
    {"CB1-S", "CB1", "Cúbica nº 1", "Cubic no. 1", Kind::rise},
    {"CB1-D", "CB1", "Cúbica nº 1", "Cubic no. 1", Kind::ret},
    {"CB2-S", "CB2", "Cúbica nº 2", "Cubic no. 2", Kind::rise},
    {"CB2-D", "CB2", "Cúbica nº 2", "Cubic no. 2", Kind::ret},
    {"CB3-S", "CB3", "Cúbica nº 3", "Cubic no. 3", Kind::rise},
    {"CB3-D", "CB3", "Cúbica nº 3", "Cubic no. 3", Kind::ret},
    {"P34-S", "P34", "Polinômio 3-4", "3-4 polynomial", Kind::rise},
    {"P34-D", "P34", "Polinômio 3-4", "3-4 polynomial", Kind::ret},
    {"P345-S", "P45", "Polinômio 3-4-5", "3-4-5 polynomial", Kind::rise},
    {"P345-D", "P45", "Polinômio 3-4-5", "3-4-5 polynomial", Kind::ret},
    {"P4567-S", "P67", "Polinômio 4-5-6-7", "4-5-6-7 polynomial", Kind::rise},
    {"P4567-D", "P67", "Polinômio 4-5-6-7", "4-5-6-7 polynomial", Kind::ret},
    {"P9-S", "P9", "Polinômio de 9° grau", "9th-degree polynomial", Kind::rise},
    {"P9-D", "P9", "Polinômio de 9° grau", "9th-degree polynomial", Kind::ret},
    {"TA-S", "TA", "Aceleração trapezoidal", "Trapezoidal acceleration", Kind::rise},
    {"TA-D", "TA", "Aceleração trapezoidal", "Trapezoidal acceleration", Kind::ret},
    {"MTA-S", "MT", "Trapezoidal modificada", "Modified trapezoidal", Kind::rise},
    {"MTA-D", "MT", "Trapezoidal modificada", "Modified trapezoidal", Kind::ret},
    {"MSA-S", "MS", "Senoidal modificada", "Modified sinusoidal", Kind::rise},
    {"MSA-D", "MS", "Senoidal modificada", "Modified sinusoidal", Kind::ret},
    {"MSA1-S", "MS1", "Senoidal modificada, 1ª metade", "Modified sinusoidal, 1st half",
     Kind::rise},
    {"MSA1-D", "MS1", "Senoidal modificada, 1ª metade", "Modified sinusoidal, 1st half", Kind::ret},
    {"MSA2-S", "MS2", "Senoidal modificada, 2ª metade", "Modified sinusoidal, 2nd half",
     Kind::rise},
    {"MSA2-D", "MS2", "Senoidal modificada, 2ª metade", "Modified sinusoidal, 2nd half", Kind::ret},
    {"MC-S", "MC", "Cicloide modificada", "Modified cycloid", Kind::rise},
    {"MC-D", "MC", "Cicloide modificada", "Modified cycloid", Kind::ret},
    {"P5DRRD-S", "P5", "Polinômio de 5° grau", "5th-degree polynomial", Kind::rise},
    {"P5DRRD-D", "P5", "Polinômio de 5° grau", "5th-degree polynomial", Kind::ret},
    {"P11S-S", "P11S", "Polinômio simétrico de 11° grau", "Symmetric 11th-degree polynomial",
     Kind::rise},
    {"P11S-D", "P11S", "Polinômio simétrico de 11° grau", "Symmetric 11th-degree polynomial",
     Kind::ret},
    {"P11V-S", "P11V", "Polinômio de 11° grau com velocidade central",
     "11th-degree polynomial with midpoint velocity", Kind::rise},
    {"P11V-D", "P11V", "Polinômio de 11° grau com velocidade central",
     "11th-degree polynomial with midpoint velocity", Kind::ret},
    {"P34567D-S", "BD", "Berzak D", "Berzak D", Kind::rise},
    {"P34567D-D", "BD", "Berzak D", "Berzak D", Kind::ret},
    {"P34567E-S", "BE", "Berzak E", "Berzak E", Kind::rise},
    {"P34567E-D", "BE", "Berzak E", "Berzak E", Kind::ret},
    {"G13-S", "G3", "Harmônica 1-3 de Gutman", "Gutman 1-3 harmonic", Kind::rise},
    {"G13-D", "G3", "Harmônica 1-3 de Gutman", "Gutman 1-3 harmonic", Kind::ret},
    {"F13-S", "F13", "Freudenstein 1-3", "Freudenstein 1-3", Kind::rise},
    {"F13-D", "F13", "Freudenstein 1-3", "Freudenstein 1-3", Kind::ret},
    {"F135-S", "F35", "Freudenstein 1-3-5", "Freudenstein 1-3-5", Kind::rise},
    {"F135-D", "F35", "Freudenstein 1-3-5", "Freudenstein 1-3-5", Kind::ret},
    {"WE13-S", "WB", "Weber", "Weber", Kind::rise},
    {"WE13-D", "WB", "Weber", "Weber", Kind::ret},
}};

// The suffix starts with a space so it can be appended straight after the name; only Language::pt
// picks the pt text, and every other language gets the English one.
std::string_view kindText(Kind kind, Language language) {
  const bool pt = language == Language::pt;
  switch (kind) {
    case Kind::rise:
      return pt ? " (subida)" : " (rise)";
    case Kind::fall:
      return pt ? " (descida)" : " (fall)";
    case Kind::ret:
      return pt ? " (retorno)" : " (return)";
    case Kind::none:
      break;
  }
  // Reached only by Kind::none, whose entries therefore show no motion.
  return "";
}

}  // namespace

// Display text is abbreviation, " - ", then the name in the chosen language, plus the kind when
// asked. Example: "C5" in English with direction gives "C5 - Complete cycloid (rise)", while "W"
// gives "DW - Dwell" whether or not direction is asked.
std::string curveDisplayName(std::string_view code, Language language, bool withDirection) {
  const auto it = std::find_if(kNames.begin(), kNames.end(),
                               [&](const CurveName& name) { return name.code == code; });
  // A code missing from the table comes back unchanged rather than failing, so callers always get
  // some text.
  if (it == kNames.end()) return std::string(code);
  std::string text(it->abbreviation);
  text += " - ";
  // As in kindText, any language other than pt falls back to the English name.
  text += language == Language::pt ? it->pt : it->en;
  if (withDirection) text += kindText(it->kind, language);
  return text;
}

}  // namespace lobewright
