#include "i18n/dictionary.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <stdexcept>

namespace lobewright {

namespace {

struct Message {
  std::string_view key;
  std::string_view pt;
  std::string_view en;
};

// One line per key: key, Portuguese, English. Keep it sorted by key (checked on first use).
constexpr Message kMessages[] = {
    {"aboutDescription",
     "Projeto de cames de disco: leis de movimento, diagramas SVAJ e perfil do came.",
     "Disc cam design: motion laws, SVAJ diagrams and cam contour."},
    {"aboutWebsite", "Site do Lobewright", "Lobewright website"},
    {"addTwoPoints", "Adicione pelo menos dois pontos.", "Add at least two points."},
    {"bSpline", "BS - B-Spline", "BS - B-Spline"},
    {"baseRadiusWarning",
     "O raio de base informado é menor que o mínimo recomendado de {value} mm e pode produzir "
     "pontas. O desenho mantém o valor informado.",
     "The specified base radius is below the recommended minimum of {value} mm and may produce "
     "sharp points. The drawing keeps the specified value."},
    {"cancel", "Cancelar", "Cancel"},
    {"close", "Fechar", "Close"},
    {"copyImage", "Copiar imagem", "Copy image"},
    {"eccentricityPrimitiveRadiusError",
     "O módulo da excentricidade não pode ser maior que o raio primitivo.",
     "The eccentricity magnitude cannot be greater than the pitch radius."},
    {"errorNoSuggestedSolutions",
     "Nenhuma sequência de curvas é compatível com os sinais de velocidade e aceleração destes "
     "deslocamentos.",
     "No curve sequence matches the velocity and acceleration signs for these displacements."},
    {"fullCycleRequired", "O ciclo deve começar em 0° e terminar em 360°.",
     "The cycle must start at 0° and end at 360°."},
    {"generalPolynomial", "PO - Polinômio geral", "GP - General polynomial"},
    {"nonFiniteMotion",
     "O movimento não pode ser calculado: os valores excedem o intervalo dos números. Verifique "
     "segmentos muito curtos e deslocamentos muito grandes.",
     "The motion cannot be computed: its values exceed the range of numbers. Check very short "
     "segments and very large displacements."},
    {"ok", "OK", "OK"},
    {"orderedAngles", "Os ângulos dos pontos precisam estar em ordem crescente.",
     "Point angles must be in ascending order."},
    {"primitiveRadiusWarning",
     "O raio primitivo informado é menor que o mínimo recomendado de {value} mm para respeitar 30° "
     "de pressão. O desenho mantém o valor informado.",
     "The specified pitch radius is below the recommended minimum of {value} mm required to "
     "maintain a 30° pressure angle. The drawing keeps the specified value."},
    {"profileCalculationError", "Não foi possível calcular o perfil.",
     "Unable to calculate the profile."},
    {"projectFileInvalid", "O arquivo não é um projeto válido do Lobewright.",
     "This file is not a valid Lobewright project."},
    {"projectFileTooLarge", "O arquivo é grande demais para ser um projeto válido.",
     "The file is too large to be a valid project."},
    {"projectReadError", "Não foi possível ler o arquivo de projeto.",
     "The project file could not be read."},
    {"projectSaveError", "Não foi possível salvar o arquivo de projeto.",
     "The project file could not be saved."},
    {"projectVersionUnsupported",
     "Esta versão do arquivo de projeto ainda não é compatível com o programa.",
     "This project-file version is not yet supported by the application."},
    {"rollerLimitWarning",
     "Não foi possível determinar um limite seguro para o raio do rolete com o raio primitivo "
     "informado. O desenho mantém os valores informados.",
     "A safe roller-radius limit could not be determined for the specified pitch radius. The "
     "drawing keeps the specified values."},
    {"rollerRadiusWarning",
     "Para evitar pontas, o raio do rolete deve ser maior que 0 e menor que {value} mm. O desenho "
     "mantém o valor informado.",
     "To avoid sharp points, the roller radius must be greater than 0 and less than {value} mm. "
     "The drawing keeps the specified value."},
    {"saveImageAs", "Salvar imagem como", "Save image as"},
    {"tooManyCombinations",
     "Há combinações demais. Desmarque algumas curvas ou remova pontos antes de resolver.",
     "There are too many combinations. Deselect some curves or remove points before solving."},
    {"tooManySamples",
     "A resolução da solução é alta demais: o ciclo teria mais de {limit} pontos.",
     "The solution resolution is too high: the cycle would have more than {limit} samples."},
    {"tooManySuggestedCodes",
     "A lista de sequências sugeridas seria grande demais para guardar (mais de {limit} códigos "
     "de curva ao todo). Reduza o limite de sequências ou o número de segmentos.",
     "The list of suggested sequences would be too large to hold (more than {limit} curve codes "
     "in all). Lower the sequence limit or the number of segments."},
    {"unknownCurve", "Curva desconhecida: {name}", "Unknown curve: {name}"},
    {"updateAlreadyLatest", "Você já está usando a versão mais recente.",
     "You already have the latest version."},
    {"updateAvailableTitle", "Há uma nova versão do Lobewright disponível",
     "A new version of Lobewright is available"},
    {"updateCheck", "Verificar atualizações", "Check for updates"},
    {"updateCheckError", "Não foi possível verificar atualizações.",
     "Could not check for updates."},
    {"updateChecking", "Verificando...", "Checking..."},
    {"updateDontRemind", "Não me lembre novamente", "Don't remind me again"},
    {"updateDownloadPrompt", "Vá ao site e faça o download", "Go to our website and download it."},
    {"updateDownloadSiteError", "Não foi possível abrir o site de download.",
     "Could not open the download site."},
    {"updateGoToSite", "Ir ao site", "Go to site"},
    {"updateVersionReadError", "Não foi possível ler a versão online.",
     "Could not read the online version."},
    {"userGuideOpenError", "Não foi possível abrir o guia do usuário.",
     "Unable to open the user's guide."},
    {"version", "Versão", "Version"},
    {"windowUnavailable", "Esta janela ainda não está disponível nesta versão do Lobewright.",
     "This window is not available yet in this version of Lobewright."},
    {"workspaceUnavailable",
     "A área de trabalho de projeto ainda não está disponível nesta versão.",
     "The design workspace is not available yet in this version."},
};

const Message* findMessage(std::string_view key) {
  static const bool sorted = [] {
    if (!std::is_sorted(std::begin(kMessages), std::end(kMessages),
                        [](const Message& a, const Message& b) { return a.key < b.key; })) {
      throw std::logic_error("the message table must be sorted by key");
    }
    return true;
  }();
  (void)sorted;
  const auto it = std::lower_bound(std::begin(kMessages), std::end(kMessages), key,
                                   [](const Message& m, std::string_view k) { return m.key < k; });
  return it != std::end(kMessages) && it->key == key ? &*it : nullptr;
}

std::atomic<Language> gCurrentLanguage{Language::pt};

}  // namespace

std::string_view languageCode(Language language) {
  return language == Language::pt ? "pt" : "en";
}

std::optional<Language> parseLanguage(std::string_view code) {
  if (code == "pt") return Language::pt;
  if (code == "en") return Language::en;
  return std::nullopt;
}

Language currentLanguage() {
  return gCurrentLanguage.load(std::memory_order_relaxed);
}

void setCurrentLanguage(Language language) {
  gCurrentLanguage.store(language, std::memory_order_relaxed);
}

std::string translate(std::string_view key, const MessageParams& params, Language language) {
  const Message* message = findMessage(key);
  if (message == nullptr) return std::string(key);
  std::string text(language == Language::pt ? message->pt : message->en);
  for (const auto& [name, value] : params) {
    const std::string placeholder = "{" + name + "}";
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
      text.replace(at, placeholder.size(), value);
    }
  }
  return text;
}

std::string translate(std::string_view key, const MessageParams& params) {
  return translate(key, params, currentLanguage());
}

}  // namespace lobewright
