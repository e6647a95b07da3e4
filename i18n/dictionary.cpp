/*
 * Looks up the program's user-facing texts by key in a built-in table of Portuguese and English
 * wording and fills in their {name} placeholders. findEntry binary-searches the table and checks
 * its order once, on the first lookup. translate picks the column for the language and substitutes
 * the parameters one after another, in list order. Message::text runs first: it rewrites
 * parameters by the suffix of their names (nested message keys, single numbers, numbers inside
 * text) and then hands the result to translate. languageCode and parseLanguage map a Language to
 * its two-letter code and back. The number rewriting relies on readLocaleNumber and
 * formatLocaleNumber from number_text.
 */
#include "i18n/dictionary.h"

#include "i18n/number_text.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace lobewright {

namespace {

// One row of the message table. All three views point at string literals with static storage, so
// the row pointer that findEntry returns, and any view taken from it, stay valid for the whole
// run. No copy is needed until translate starts replacing placeholders.
struct Entry {
  // The lookup key and the only field the table is ordered by. Comparison is byte by byte and case
  // matters. For example, every "bSpline…" row sorts before "baseCircle" because 'S' comes before
  // 'a', and "matchVA" sorts before "matchVAJ" because a prefix sorts first.
  std::string_view key;
  // Text returned when the language is Language::pt. It may hold {name} placeholders that
  // translate fills from the parameters.
  std::string_view pt;
  // Text returned for every language other than Language::pt, since translate tests only for pt.
  // It uses the same placeholder names as the Portuguese column.
  std::string_view en;
};

// One line per key: key, Portuguese, English. Keep it sorted by key (checked on first use).
constexpr Entry kMessages[] = {
    {"aboutDescription",
     "Projeto de cames de disco: leis de movimento, diagramas EVAP e perfil do came.",
     "Disc cam design: motion laws, SVAJ diagrams and cam contour."},
    {"aboutWebsite", "Site do Lobewright", "Lobewright website"},
    {"add", "Adicionar", "Add"},
    {"addTwoPoints", "Adicione pelo menos dois pontos.", "Add at least two points."},
    {"allCurves", "Todas as curvas", "All curves"},
    {"angle", "Ângulo", "Angle"},
    {"angleInputBeta", "β (variação angular)", "β (angular variation)"},
    {"angleInputMode", "Dados angulares de entrada", "Angular input data"},
    {"angleInputTheta", "θᵢ e θ𝒇 (ângulos inicial e final)",
     "θᵢ and θ𝒇 (initial and final angles)"},
    {"anySolution", "Seleção manual", "Manual selection"},
    {"apply", "Aplicar", "Apply"},
    {"automaticClosure",
     "— fechamento automático: parada de {span}° no deslocamento do primeiro ponto ({first} "
     "{unit})",
     "— automatic closure: dwell of {span}° at the first point's displacement ({first} {unit})"},
    {"automaticClosureStep",
     "— fechamento automático: parada de {span}° no deslocamento do primeiro ponto ({first} "
     "{unit}); o degrau de {last} para {first} {unit} em {angle}° é uma descontinuidade",
     "— automatic closure: dwell of {span}° at the first point's displacement ({first} {unit}); "
     "the step from {last} to {first} {unit} at {angle}° is a discontinuity"},
    {"bSpline", "BS - B-Spline", "BS - B-Spline"},
    {"bSplineDefinition", "Definição segundo Norton/DYNACAM", "Norton/DYNACAM definition"},
    {"bSplineInteriorKnotDefinition", "Distribuição dos nós internos",
     "Interior knot distribution"},
    {"bSplineInteriorKnotInfo",
     "Os nós das extremidades são repetidos automaticamente. Aqui são definidas somente as "
     "posições dos nós internos, contadas com multiplicidade.",
     "Endpoint knots are repeated automatically. Only interior knot positions, counted with "
     "multiplicity, are defined here."},
    {"bSplineInteriorKnotNumber", "Nó interno {number} (%)", "Interior knot {number} (%)"},
    {"bSplineInteriorKnots", "Nós internos", "Interior knots"},
    {"bSplineManualKnots", "Posições definidas pelo usuário", "User-defined positions"},
    {"bSplineOrder", "Ordem da B-Spline (m)", "B-Spline order (m)"},
    {"bSplineOrderInfo",
     "Na notação de Norton, a ordem é m. O grau matemático usado internamente é p = m − 1.",
     "In Norton notation, the order is m. The mathematical degree used internally is p = m − 1."},
    {"bSplinePlain", "B-Spline", "B-Spline"},
    {"bSplineSystemDetermined",
     "Sistema determinado: {conditions} condições para {coefficients} coeficientes.",
     "Determined system: {conditions} conditions for {coefficients} coefficients."},
    {"bSplineSystemExcessConditions",
     "Condições excedentes: {excess}. Aumente o total de nós ou remova condições.",
     "Excess conditions: {excess}. Increase the total knot count or remove conditions."},
    {"bSplineSystemMissingConditions",
     "Sistema incompleto. Condições independentes faltantes: {missing}. Adicione condições ou "
     "reduza o total de nós.",
     "Incomplete system. Missing independent conditions: {missing}. Add conditions or reduce the "
     "total knot count."},
    {"bSplineTotalKnots", "Número total de nós (k)", "Total number of knots (k)"},
    {"bSplineTotalKnotsInfo",
     "Conta todos os nós, inclusive as repetições nas duas extremidades. O número de coeficientes "
     "é k − m.",
     "Counts every knot, including repeated knots at both ends. The number of coefficients is k − "
     "m."},
    {"bSplineUniformKnots", "Uniformemente espaçados", "Evenly spaced"},
    {"baseCircle", "Círculo de base", "Base circle"},
    {"baseRadius", "Raio de base (mm)", "Base radius (mm)"},
    {"baseRadiusValue", "Raio de base: {value} mm", "Base radius: {value} mm"},
    {"baseRadiusWarning",
     "O raio de base informado é menor que o mínimo recomendado de {value} mm e pode produzir "
     "pontas. O desenho mantém o valor informado.",
     "The specified base radius is below the recommended minimum of {value} mm and may produce "
     "sharp points. The drawing keeps the specified value."},
    {"betaTotal", "Σ β {operator} 360°", "Σ β {operator} 360°"},
    {"calculateCam", "Calcular came", "Calculate cam"},
    {"calculation", "Cálculo", "Calculation"},
    {"calculationModel", "Modelo de cálculo", "Calculation model"},
    {"camContour", "Contorno do came", "Cam contour"},
    {"camData", "Dados do Came", "Cam Data"},
    {"camDrawingAtZero", "Came e seguidor a 0°", "Cam and follower at 0°"},
    {"camProfile", "Perfil do came", "Cam profile"},
    {"camSvaj", "EVAP (came)", "SVAJ (cam)"},
    {"camshaftTorque", "Torque no eixo", "Camshaft torque"},
    {"cancel", "Cancelar", "Cancel"},
    {"cannotExceed360", "— não pode ultrapassar 360°", "— cannot exceed 360°"},
    {"chartImageSaveError", "Não foi possível salvar a imagem do gráfico.",
     "The chart image could not be saved."},
    {"chartImageSaveFailed", "Não foi possível salvar a imagem do gráfico ({reason}).",
     "The chart image could not be saved ({reason})."},
    {"chartNeedsRoller",
     "os gráficos de ângulo de pressão e de curvatura são do seguidor de rolete",
     "the pressure-angle and curvature charts belong to a roller follower"},
    {"chartUnavailable", "O gráfico {chart} não pode ser desenhado: {reason}",
     "The {chart} chart cannot be drawn: {reason}"},
    {"chartsTab", "Gráficos", "Charts"},
    {"chooseSuggestedSolution", "Escolha uma sequência para visualizar o came.",
     "Choose a sequence to preview the cam."},
    {"classifyBy", "Classificar por:", "Sort by:"},
    {"cliApplyNeeded", "-o só é usado com --apply R", "-o is only used with --apply R"},
    {"cliCheckNotCalculable", "O projeto não pode ser calculado como está. {reason}",
     "The project cannot be calculated as it stands. {reason}"},
    {"cliCheckValid", "válido", "ok"},
    {"cliChoiceList", "{list} ou {last}", "{list} or {last}"},
    {"cliCorrectionNotWritable",
     "A solução corrigida tem valores que um arquivo de projeto não aceita (um deslocamento abaixo "
     "de 0); nada foi gravado.",
     "The corrected solution holds values a project file does not accept (a displacement below 0); "
     "nothing was written."},
    {"cliExampleNeeded", "é preciso informar o número de um exemplo",
     "an example number is needed"},
    {"cliExampleNumbers", "os exemplos são 1, 2 e 3", "the examples are 1, 2 and 3"},
    {"cliExpectsChoice", "{option} deve ser {choices}", "{option} expects {choices}"},
    {"cliExpectsNumber", "{option} deve ser um número, não '{text}'",
     "{option} expects a number, not '{text}'"},
    {"cliExpectsPositive", "{option} deve ser um número positivo",
     "{option} expects a positive number"},
    {"cliExpectsRange", "{option} deve ser um número de {lowest} a {highest}",
     "{option} expects a number from {lowest} to {highest}"},
    {"cliExpectsWholeNumber", "{option} deve ser um número inteiro de {lowest} a {highest}",
     "{option} expects a whole number from {lowest} to {highest}"},
    {"cliExportNoProfile", "Não há perfil de came para exportar. {reason}",
     "There is no cam profile to export. {reason}"},
    {"cliFileOrExample", "informe um arquivo ou --example, não os dois",
     "give a file or --example, not both"},
    {"cliHelpCheck",
     "uso: lobewright-cli check ARQUIVO [--lang pt|en]\n"
     "\n"
     "Lê e valida um arquivo de projeto; imprime \"válido\" e um resumo (e por que o projeto não\n"
     "pode ser calculado, quando não pode), ou o motivo da recusa.\n",
     "usage: lobewright-cli check FILE [--lang pt|en]\n"
     "\n"
     "Reads and validates a project file; prints \"ok\" and a summary (and why the project cannot\n"
     "be calculated, when it cannot), or why it is refused.\n"},
    {"cliHelpCorrect",
     "uso: lobewright-cli correct ARQUIVO|--example N --mode MÉTODO [--objective OBJETIVO]\n"
     "         [--match va|vaj] [--lock-segment K]... [--lock-length K]... [--max-beta-percent P]\n"
     "         [--max-delta-percent P] [--minimum-beta GRAUS] [--adjust-eccentricity]\n"
     "         [--format text|json] [--apply R -o SAIDA.lbwp] [--lang pt|en]\n"
     "\n"
     "Procura correções das descontinuidades das leis escolhidas do projeto, como a janela de\n"
     "correção: gera as alternativas do método, mantém só as contínuas em todas as junções e as\n"
     "classifica pelo objetivo. O texto traz um bloco por solução (objetivo, id, leis, pontos,\n"
     "quantos β, ΔL e leis mudaram e as medidas principais); o JSON traz o motivo de uma falha\n"
     "(none, structural, limits ou no-candidate), o diagnóstico das junções do projeto como em\n"
     "diagnose e cada solução com todas as suas medidas. Sem solução, imprime o motivo e sai com "
     "1.\n"
     "  --mode M                beta, length, beta-length, curves, transition ou conditioned\n"
     "  --objective O           acceleration, jerk, compact, change, pressure ou all (padrão all)\n"
     "  --match M               critério de compatibilidade nas junções (padrão: o do projeto)\n"
     "  --lock-segment K        mantém o β e a lei do segmento K (contado a partir de 1); "
     "repetível\n"
     "  --lock-length K         mantém o ΔL do segmento K; repetível\n"
     "  --max-beta-percent P    variação máxima de β, % de 360° (0 a 100; liga os limites)\n"
     "  --max-delta-percent P   variação máxima de ΔL, % do maior L (0 a 10000; liga os limites)\n"
     "  --minimum-beta GRAUS    menor β que uma correção pode criar (padrão: 10^-casas decimais)\n"
     "  --adjust-eccentricity   com seguidor de rolete e --objective pressure, procura também a\n"
     "                          excentricidade\n"
     "  --apply R -o SAIDA      grava o projeto com a solução R (a partir de 1) aplicada; o\n"
     "                          arquivo de origem não muda\n",
     "usage: lobewright-cli correct FILE|--example N --mode METHOD [--objective OBJECTIVE]\n"
     "         [--match va|vaj] [--lock-segment K]... [--lock-length K]... [--max-beta-percent P]\n"
     "         [--max-delta-percent P] [--minimum-beta DEG] [--adjust-eccentricity]\n"
     "         [--format text|json] [--apply R -o OUT.lbwp] [--lang pt|en]\n"
     "\n"
     "Looks for corrections of the discontinuities of the project's chosen laws, as the "
     "correction\n"
     "window does: generates the method's alternatives, keeps only those continuous at every\n"
     "junction and ranks them by the objective. Text gives one block per solution (objective, id,\n"
     "laws, points, how many β, ΔL and laws changed, and the main figures); JSON gives the reason\n"
     "for a failure (none, structural, limits or no-candidate), the project's junction "
     "diagnostics\n"
     "as diagnose prints them and every solution with all its figures. Without a solution the "
     "reason\n"
     "is printed and the exit code is 1.\n"
     "  --mode M                beta, length, beta-length, curves, transition or conditioned\n"
     "  --objective O           acceleration, jerk, compact, change, pressure or all (default "
     "all)\n"
     "  --match M               junction criterion (default: the project's)\n"
     "  --lock-segment K        keep the β and law of segment K (counted from 1); repeatable\n"
     "  --lock-length K         keep the ΔL of segment K; repeatable\n"
     "  --max-beta-percent P    largest β change, % of 360° (0 to 100; turns the limits on)\n"
     "  --max-delta-percent P   largest ΔL change, % of the largest L (0 to 10000; turns the "
     "limits\n"
     "                          on)\n"
     "  --minimum-beta DEG      smallest β a correction may create (default: 10^-display "
     "decimals)\n"
     "  --adjust-eccentricity   with a roller follower and --objective pressure, search the\n"
     "                          eccentricity too\n"
     "  --apply R -o OUT        write the project with solution R (from 1) applied; the source "
     "file\n"
     "                          does not change\n"},
    {"cliHelpDiagnose",
     "uso: lobewright-cli diagnose ARQUIVO|--example N [--match va|vaj] [--format text|json]\n"
     "         [--lang pt|en]\n"
     "\n"
     "Mede cada junção das leis escolhidas do projeto (um ciclo que termina antes de 360 graus é\n"
     "fechado com uma parada) e imprime uma linha por junção: seu índice, as duas leis, seu tipo\n"
     "(continuous, adjustable, structural ou closure) e os saltos, o fim da lei da esquerda menos\n"
     "o início da lei da direita, em S (mm), V (mm/rad), A (mm/rad^2) e J (mm/rad^3),\n"
     "arredondados a 8 casas decimais; um salto que não pode ser medido aparece como \"-\". O\n"
     "JSON traz os valores exatos (null para um salto que não pode ser medido) e as correções\n"
     "que podem eliminar cada salto.\n"
     "  --match M     critério de compatibilidade nas junções (padrão: o do projeto)\n",
     "usage: lobewright-cli diagnose FILE|--example N [--match va|vaj] [--format text|json]\n"
     "         [--lang pt|en]\n"
     "\n"
     "Measures every junction of the project's chosen laws (a cycle that ends before 360 degrees\n"
     "is closed with a dwell) and prints one line per junction: its index, the two laws, its kind\n"
     "(continuous, adjustable, structural or closure) and the jumps, the left law's end minus\n"
     "the right law's start, in S (mm), V (mm/rad), A (mm/rad^2) and J (mm/rad^3), rounded to 8\n"
     "decimals; a jump that cannot be measured shows as \"-\". JSON gives the exact values (null\n"
     "for a jump that cannot be measured) and the corrections that can remove each jump.\n"
     "  --match M     junction criterion (default: the project's)\n"},
    {"cliHelpDynamics",
     "uso: lobewright-cli dynamics ARQUIVO|--example N [--mass KG] [--spring N_POR_MM]\n"
     "         [--preload N] [--damping NS_POR_M] [--external-load N] [--speed RPM] [--safety F]\n"
     "         [--resolution R] [--format json|csv] [--lang pt|en]\n"
     "\n"
     "Calcula a dinâmica do seguidor como uma massa concentrada mantida no came por uma mola: a "
     "força\n"
     "de contato Fc = m·a + c·v + k·S + F0 + Fext e o torque no eixo do came T = Fc·dS/dθ ao longo "
     "do\n"
     "ciclo. JSON (padrão): força de contato mínima e seu ângulo, faixas de salto (Fc < 0), maior\n"
     "velocidade sem salto (null: sem limite), torque máximo, mínimo e RMS, frequência natural e "
     "sua\n"
     "razão com a frequência de rotação, e a menor rigidez de mola (para a pré-carga dada) e a "
     "menor\n"
     "pré-carga (para a rigidez dada) que mantêm o seguidor no came na velocidade de trabalho com "
     "o\n"
     "fator de segurança. CSV: linhas theta,contact force,torque (graus, N, N·m). As opções "
     "substituem\n"
     "os dados dinâmicos do projeto.\n"
     "  --mass KG             massa efetiva do seguidor\n"
     "  --spring N_POR_MM     rigidez da mola\n"
     "  --preload N           pré-carga da mola na posição mais baixa do seguidor (padrão 0)\n"
     "  --damping NS_POR_M    amortecimento viscoso (padrão 0)\n"
     "  --external-load N     carga externa constante, positiva empurrando o seguidor contra o "
     "came\n"
     "                        (padrão 0)\n"
     "  --speed RPM           velocidade de trabalho (padrão: a dos dados do came)\n"
     "  --safety F            fator de segurança da força de contato (padrão 1,5)\n"
     "  --resolution R        amostras por grau (padrão: a configuração do projeto)\n"
     "  --lang pt|en          idioma das mensagens (padrão: o do ambiente)\n",
     "usage: lobewright-cli dynamics FILE|--example N [--mass KG] [--spring N_PER_MM]\n"
     "         [--preload N] [--damping NS_PER_M] [--external-load N] [--speed RPM] [--safety F]\n"
     "         [--resolution R] [--format json|csv] [--lang pt|en]\n"
     "\n"
     "Calculates the follower's dynamics as one lumped mass held on the cam by a spring: the "
     "contact\n"
     "force Fc = m·a + c·v + k·S + F0 + Fext and the camshaft torque T = Fc·dS/dθ over the cycle.\n"
     "JSON (default): the lowest contact force and its angle, the jump ranges (Fc < 0), the "
     "highest\n"
     "speed without jump (null: no limit), the torque's maximum, minimum and RMS, the natural\n"
     "frequency and its ratio to the rotation frequency, and the smallest spring rate (for the "
     "given\n"
     "preload) and the smallest preload (for the given rate) that hold the follower on the cam at "
     "the\n"
     "working speed with the safety factor. CSV: rows theta,contact force,torque (degrees, N, "
     "N·m).\n"
     "The options override the project's dynamic data.\n"
     "  --mass KG             effective follower mass\n"
     "  --spring N_PER_MM     spring rate\n"
     "  --preload N           spring preload at the follower's lowest position (default 0)\n"
     "  --damping NS_PER_M    viscous damping (default 0)\n"
     "  --external-load N     constant external load, positive pressing the follower onto the cam\n"
     "                        (default 0)\n"
     "  --speed RPM           working speed (default: the cam data's)\n"
     "  --safety F            safety factor on the contact force (default 1.5)\n"
     "  --resolution R        samples per degree (default: the project's setting)\n"
     "  --lang pt|en          language of messages (default: from the environment)\n"},
    {"cliHelpExample",
     "uso: lobewright-cli example N -o ARQUIVO [--lang pt|en]\n"
     "\n"
     "Grava o exemplo embutido N (1 a 3) como arquivo de projeto.\n",
     "usage: lobewright-cli example N -o FILE [--lang pt|en]\n"
     "\n"
     "Writes built-in example N (1 to 3) as a project file.\n"},
    {"cliHelpExport",
     "uso: lobewright-cli export dxf ARQUIVO|--example N -o ARQUIVO.dxf [--unit mm|in]\n"
     "         [--lang pt|en]\n"
     "\n"
     "Grava o contorno do came de um arquivo de projeto ou de um exemplo embutido (1 a 3) como\n"
     "desenho DXF: uma polilinha fechada (LWPOLYLINE) com um vértice por amostra do perfil, na\n"
     "ordem do ângulo do came. Para um seguidor de rolete é o contorno do came, não a curva\n"
     "primitiva. O came é calculado como no comando profile, com os dados de came do projeto.\n"
     "Um projeto sem perfil de came é recusado com o motivo.\n"
     "  --unit U      unidade do desenho, mm ou in (padrão: a configuração do projeto)\n"
     "Para a pasta de trabalho XLSX e o relatório em PDF, veja 'lobewright-cli export xlsx\n"
     "--help', 'lobewright-cli export pdf --help' e 'lobewright-cli export svg --help'.\n",
     "usage: lobewright-cli export dxf FILE|--example N -o FILE.dxf [--unit mm|in]\n"
     "         [--lang pt|en]\n"
     "\n"
     "Writes the cam contour of a project file or a built-in example (1 to 3) as a DXF\n"
     "drawing: one closed polyline (LWPOLYLINE) with a vertex per profile sample, in cam-angle\n"
     "order. For a roller follower it is the cam's contour, not the pitch curve. The cam is\n"
     "synthesised as the profile command does, for the project's cam data. A project without a\n"
     "cam profile is refused with the reason.\n"
     "  --unit U      unit of the drawing, mm or in (default: the project's setting)\n"
     "For the XLSX workbook and the PDF report, see 'lobewright-cli export xlsx --help' and\n"
     "'lobewright-cli export pdf --help'; for chart images, 'lobewright-cli export svg --help'.\n"},
    {"cliHelpExportPdf",
     "uso: lobewright-cli export pdf ARQUIVO|--example N -o ARQUIVO.pdf [--lang pt|en]\n"
     "\n"
     "Grava o relatório de um arquivo de projeto ou de um exemplo embutido (1 a 3) como PDF A4:\n"
     "identificação, resumo, configurações, dados do came e do seguidor com os avisos do\n"
     "cálculo, segmentos e pontos críticos, curvas personalizadas e os extremos cinemáticos.\n"
     "O projeto é calculado como a janela principal o calcula ao abri-lo; um projeto sem\n"
     "solução calculada também tem relatório. Os textos seguem --lang.\n",
     "usage: lobewright-cli export pdf FILE|--example N -o FILE.pdf [--lang pt|en]\n"
     "\n"
     "Writes the report of a project file or a built-in example (1 to 3) as an A4 PDF:\n"
     "identification, summary, settings, cam and follower data with the calculation warnings,\n"
     "segments and critical points, custom curves and the kinematic extrema. The project is\n"
     "calculated as the main window calculates it on opening; a project without a calculated\n"
     "solution has a report too. Texts are in the --lang language.\n"},
    {"cliHelpExportSvg",
     "uso: lobewright-cli export svg ARQUIVO|--example N\n"
     "         --chart displacement|svaj|pressure|curvature|cam -o ARQUIVO.svg\n"
     "         [--lang pt|en] [--unit mm|in]\n"
     "\n"
     "Grava um gráfico de um arquivo de projeto ou de um exemplo embutido (1 a 3) como\n"
     "imagem SVG 1.1 vetorial, com tema claro: diagrama de deslocamento, os quatro gráficos\n"
     "EVAP, ângulo de pressão, raio de curvatura (seguidor de rolete) ou o came com o seguidor\n"
     "a 0°. Cada curva é um caminho por todas as amostras; os eixos têm marcas com valores e\n"
     "unidades. O projeto é calculado como no relatório.\n"
     "  --chart G     o gráfico\n"
     "  --unit U      unidade dos comprimentos, mm ou in (padrão: a configuração do projeto)\n",
     "usage: lobewright-cli export svg FILE|--example N\n"
     "         --chart displacement|svaj|pressure|curvature|cam -o FILE.svg\n"
     "         [--lang pt|en] [--unit mm|in]\n"
     "\n"
     "Writes one chart of a project file or a built-in example (1 to 3) as an SVG 1.1 vector\n"
     "image in the light theme: the displacement diagram, the four SVAJ charts, the pressure\n"
     "angle, the radius of curvature (roller follower) or the cam with its follower at 0°.\n"
     "Each curve is a path through every sample; the axes have labelled ticks and units. The\n"
     "project is calculated as for the report.\n"
     "  --chart C     the chart\n"
     "  --unit U      unit of lengths, mm or in (default: the project's setting)\n"},
    {"cliHelpExportXlsx",
     "uso: lobewright-cli export xlsx ARQUIVO|--example N -o ARQUIVO.xlsx [--lang pt|en]\n"
     "\n"
     "Grava as tabelas de um arquivo de projeto ou de um exemplo embutido (1 a 3) numa pasta de\n"
     "trabalho XLSX: contorno do came, curva primitiva (seguidor de rolete), EVAP por radiano do\n"
     "came e por segundo do seguidor, ângulo de pressão, raios de curvatura (seguidor de rolete)\n"
     "e a definição da lei de cada segmento com os parâmetros calculados das curvas\n"
     "personalizadas. Os comprimentos seguem a unidade do projeto; os títulos seguem --lang.\n"
     "O came é calculado como no comando profile. Um projeto sem perfil de came é recusado com\n"
     "o motivo.\n",
     "usage: lobewright-cli export xlsx FILE|--example N -o FILE.xlsx [--lang pt|en]\n"
     "\n"
     "Writes the tables of a project file or a built-in example (1 to 3) as an XLSX workbook:\n"
     "cam contour, pitch curve (roller follower), SVAJ per radian of cam angle and per second of\n"
     "follower time, pressure angle, radii of curvature (roller follower) and the definition of\n"
     "every segment's law with the solved parameters of custom curves. Lengths are in the\n"
     "project's unit; headings are in the --lang language. The cam is synthesised as the\n"
     "profile command does. A project without a cam profile is refused with the reason.\n"},
    {"cliHelpFormat",
     "uso: lobewright-cli format ARQUIVO -o ARQUIVO [--lang pt|en]\n"
     "\n"
     "Lê um arquivo de projeto e o grava de novo na forma própria do programa (a saída pode ser o\n"
     "próprio arquivo de entrada).\n",
     "usage: lobewright-cli format FILE -o FILE [--lang pt|en]\n"
     "\n"
     "Reads a project file and writes it again in the program's own form (the output may be the\n"
     "input file itself).\n"},
    {"cliHelpProfile",
     "uso: lobewright-cli profile ARQUIVO|--example N [--follower flat|roller] [--base-radius R]\n"
     "         [--roller-radius R] [--eccentricity E] [--direction clockwise|counterclockwise]\n"
     "         [--resolution R] [--format json|csv] [--lang pt|en]\n"
     "\n"
     "Sintetiza o came de um arquivo de projeto ou de um exemplo embutido (1 a 3) com os dados de\n"
     "came do projeto, ou com os valores informados aqui (comprimentos em mm), e imprime seus\n"
     "valores em JSON (padrão) ou seu contorno em CSV: theta, x e y do contorno, x e y da curva\n"
     "primitiva, ângulo de pressão (graus), raios de curvatura da curva primitiva e da superfície\n"
     "(mm). As colunas da curva primitiva ficam vazias para um seguidor plano.\n",
     "usage: lobewright-cli profile FILE|--example N [--follower flat|roller] [--base-radius R]\n"
     "         [--roller-radius R] [--eccentricity E] [--direction clockwise|counterclockwise]\n"
     "         [--resolution R] [--format json|csv] [--lang pt|en]\n"
     "\n"
     "Synthesises the cam of a project file or a built-in example (1 to 3) for its cam data, or\n"
     "for the values given here (lengths in mm), and prints its figures as JSON (default) or its\n"
     "contour as CSV: theta, contour x and y, pitch-curve x and y, pressure angle (degrees), "
     "pitch\n"
     "and surface radius of curvature (mm). Pitch columns stay empty for a flat follower.\n"},
    {"cliHelpSolve",
     "uso: lobewright-cli solve ARQUIVO|--example N [--resolution R] [--format csv|json]\n"
     "         [--lang pt|en]\n"
     "\n"
     "Resolve o programa de movimento de um arquivo de projeto ou de um exemplo embutido (1 a 3) "
     "e\n"
     "imprime suas amostras: theta (graus), S (mm), V (mm/rad), A (mm/rad^2), J (mm/rad^3), como\n"
     "linhas CSV (padrão) ou listas JSON. Segmentos sem lei ficam em parada, um ciclo que termina\n"
     "antes de 360 graus é fechado com uma parada e as descontinuidades são mantidas.\n"
     "  --resolution R  amostras por grau (padrão: a configuração do projeto)\n"
     "  --lang pt|en    idioma das mensagens (padrão: o do ambiente)\n",
     "usage: lobewright-cli solve FILE|--example N [--resolution R] [--format csv|json]\n"
     "         [--lang pt|en]\n"
     "\n"
     "Solves the motion program of a project file or a built-in example (1 to 3) and prints its\n"
     "samples: theta (degrees), S (mm), V (mm/rad), A (mm/rad^2), J (mm/rad^3), as CSV rows\n"
     "(default) or as JSON lists. Segments without a law dwell, a cycle that ends before 360\n"
     "degrees is closed with a dwell, and discontinuities are kept.\n"
     "  --resolution R  samples per degree (default: the project's setting)\n"
     "  --lang pt|en    language of messages (default: from the environment)\n"},
    {"cliHelpSuggest",
     "uso: lobewright-cli suggest ARQUIVO|--example N [--limit N]\n"
     "         [--sort acceleration|jerk|pressure|compact] [--match va|vaj] [--impulsive]\n"
     "         [--lang pt|en]\n"
     "\n"
     "Lista as sequências de leis, uma por segmento, cujos sinais de velocidade e aceleração (e "
     "de\n"
     "pulso com --match vaj) concordam em todas as junções dos pontos do projeto, como faz a "
     "busca\n"
     "automática: uma sequência por linha, com os códigos unidos por \" - \", e em seguida se a "
     "lista\n"
     "foi cortada no limite. As curvas personalizadas automáticas aparecem por seus ids\n"
     "(custom-auto-...). As leis que o projeto desativa não são usadas.\n"
     "  --limit N     máximo de sequências listadas, até 100000 (padrão 5000)\n"
     "  --sort C      ordena pela menor aceleração máxima, pelo menor pulso máximo, pelo menor\n"
     "                ângulo de pressão máximo (só com seguidor de rolete) ou pelo menor came\n"
     "                estimado (padrão: a ordem da busca)\n"
     "  --match M     critério de compatibilidade nas junções (padrão: o do projeto)\n"
     "  --impulsive   deixa de fora as leis com eventos impulsivos (padrão: a configuração do\n"
     "                projeto)\n",
     "usage: lobewright-cli suggest FILE|--example N [--limit N]\n"
     "         [--sort acceleration|jerk|pressure|compact] [--match va|vaj] [--impulsive]\n"
     "         [--lang pt|en]\n"
     "\n"
     "Lists the sequences of laws, one per segment, whose velocity and acceleration signs (and\n"
     "jerk signs under --match vaj) agree at every junction of the project's points, as the\n"
     "automatic search does: one sequence per line, codes joined by \" - \", then whether the "
     "list\n"
     "was cut at the limit. Automatic custom curves appear by their ids (custom-auto-...). Laws\n"
     "the project switches off are not used.\n"
     "  --limit N     most sequences listed, up to 100000 (default 5000)\n"
     "  --sort C      order by lowest maximum acceleration, jerk, pressure angle (roller\n"
     "                follower only) or smallest estimated cam (default: search order)\n"
     "  --match M     junction criterion (default: the project's)\n"
     "  --impulsive   leave out laws with impulsive events (default: the project's setting)\n"},
    {"cliNeedsValue", "{option} precisa de um valor", "{option} needs a value"},
    {"cliNoSuchCorrection", "não há solução {rank}: a correção oferece {count}",
     "there is no solution {rank}: the correction offers {count}"},
    {"cliOutputIsSource",
     "-o indica o próprio arquivo do projeto, que nunca é sobrescrito; escolha outro arquivo de "
     "saída",
     "-o names the project file itself, which is never written over; choose another output file"},
    {"cliOutputNeeded", "é preciso informar o arquivo de saída: -o ARQUIVO",
     "an output file is needed: -o FILE"},
    {"cliProjectFileNeeded", "é preciso informar um arquivo de projeto",
     "a project file is needed"},
    {"cliProjectNeeded", "é preciso informar um projeto: ARQUIVO ou --example N",
     "a project is needed: FILE or --example N"},
    {"cliRollerOnly", "{option} exige seguidor de rolete; o seguidor deste projeto é plano",
     "{option} needs a roller follower; this project's follower is flat"},
    {"cliSummaryCustomCurve", "{count} curva personalizada", "{count} custom curve"},
    {"cliSummaryCustomCurves", "{count} curvas personalizadas", "{count} custom curves"},
    {"cliSummaryFlatFollower", "seguidor plano", "flat follower"},
    {"cliSummaryPoint", "{count} ponto", "{count} point"},
    {"cliSummaryPoints", "{count} pontos", "{count} points"},
    {"cliSummaryRollerFollower", "seguidor de rolete", "roller follower"},
    {"cliSummarySegment", "{count} segmento", "{count} segment"},
    {"cliSummarySegments", "{count} segmentos", "{count} segments"},
    {"cliSummaryWithLaw", "{count} com lei", "{count} with a law"},
    {"cliUnexpectedArgument", "argumento inesperado: {argument}",
     "unexpected argument: {argument}"},
    {"cliUnknownArgument", "argumento desconhecido: {argument}", "unknown argument: {argument}"},
    {"cliUnknownCommand", "comando desconhecido: {command}", "unknown command: {command}"},
    {"cliUsage",
     "uso: lobewright-cli <comando> [opções]\n"
     "\n"
     "comandos:\n"
     "  solve     imprime S, V, A, J amostrados de um projeto (CSV ou JSON)\n"
     "  profile   sintetiza o contorno do came e imprime seus valores (JSON) ou pontos (CSV)\n"
     "  check     valida um arquivo de projeto\n"
     "  example   grava um exemplo embutido como arquivo de projeto\n"
     "  format    lê um arquivo de projeto e o grava de novo na forma própria do programa\n"
     "  suggest   lista as sequências de leis cujos sinais concordam em todas as junções\n"
     "  diagnose  mede os saltos em todas as junções das leis escolhidas\n"
     "  dynamics  calcula a força de contato, o salto do seguidor e o torque no eixo\n"
     "  correct   procura correções das descontinuidades e grava a escolhida\n"
     "  export    grava o contorno do came como desenho DXF (export dxf), todas as tabelas\n"
     "            do projeto como pasta de trabalho XLSX (export xlsx), o relatório do\n"
     "            projeto em PDF (export pdf) ou um gráfico como imagem SVG (export svg)\n"
     "\n"
     "Execute 'lobewright-cli <comando> --help' para ver as opções de um comando e\n"
     "'lobewright-cli --version' para ver a versão.\n",
     "usage: lobewright-cli <command> [options]\n"
     "\n"
     "commands:\n"
     "  solve     print the sampled S, V, A, J of a project (CSV or JSON)\n"
     "  profile   synthesise the cam contour and print its figures (JSON) or points (CSV)\n"
     "  check     validate a project file\n"
     "  example   write a built-in example as a project file\n"
     "  format    read a project file and write it again in the program's own form\n"
     "  suggest   list the sequences of laws whose signs agree at every junction\n"
     "  diagnose  measure the jumps at every junction of the chosen laws\n"
     "  dynamics  calculate the contact force, the follower's jump and the camshaft torque\n"
     "  correct   look for corrections of the discontinuities and write the chosen one\n"
     "  export    write the cam contour as a DXF drawing (export dxf), every table of the\n"
     "            design as an XLSX workbook (export xlsx), the project report as a PDF\n"
     "            (export pdf) or a chart as an SVG image (export svg)\n"
     "\n"
     "Run 'lobewright-cli <command> --help' for the options of a command and\n"
     "'lobewright-cli --version' for the version.\n"},
    {"clockwise", "Horário", "Clockwise"},
    {"close", "Fechar", "Close"},
    {"completeCycle", "— ciclo completo", "— complete cycle"},
    {"considerImpulsiveEvents", "Considerar eventos impulsivos", "Consider impulsive events"},
    {"considerImpulsiveEventsNote",
     "Aplica as restrições de infinito, indefinido e salto de aceleração ao filtrar as curvas.",
     "Apply infinite, undefined, and acceleration-jump restrictions when filtering curves."},
    {"contactForce", "Força de contato", "Contact force"},
    {"contour", "Contorno do came", "Cam contour"},
    {"copyImage", "Copiar imagem", "Copy image"},
    {"correctDiscontinuities", "Corrigir descontinuidades", "Correct discontinuities"},
    {"correctionAcceleration", "Menor aceleração", "Lowest acceleration"},
    {"correctionAdvancedOptions", "Opções avançadas", "Advanced options"},
    {"correctionAllObjectives", "Todas as opções", "All options"},
    {"correctionAllObjectivesDescription", "Mostra uma solução de cada objetivo.",
     "Shows one solution for each objective."},
    {"correctionAlreadyContinuous",
     "O projeto já é contínuo em E, V e A: não há descontinuidade a corrigir.",
     "The project is already continuous in S, V and A: there is no discontinuity to correct."},
    {"correctionAlreadyContinuousAlternatives",
     "As soluções abaixo o alteram apenas para melhorar o objetivo escolhido.",
     "The solutions below change it only to improve the chosen objective."},
    {"correctionAlreadyContinuousVaj",
     "O projeto já é contínuo em E, V, A e P: não há descontinuidade a corrigir.",
     "The project is already continuous in S, V, A and J: there is no discontinuity to correct."},
    {"correctionApplying", "Aplicar solução selecionada", "Apply selected solution"},
    {"correctionCandidateFailure",
     "Foram testadas alternativas, mas nenhuma preservou continuidade em E, V e A. Tente outra "
     "opção.",
     "Alternatives were tested, but none preserved continuity in S, V, and A. Try another option."},
    {"correctionCandidateFailureVaj",
     "Foram testadas alternativas, mas nenhuma preservou continuidade em E, V, A e P. Tente outra "
     "opção.",
     "Alternatives were tested, but none preserved continuity in S, V, A, and J. Try another "
     "option."},
    {"correctionChangesSummary", "{beta} β · {length} ΔL · {curves}",
     "{beta} beta · {length} ΔL · {curves}"},
    {"correctionCompact", "Menor came estimado", "Smallest estimated cam"},
    {"correctionComparison", "Comparação da solução selecionada", "Selected solution comparison"},
    {"correctionContinuityVa",
     "Critério ativo: continuidade de deslocamento, velocidade e aceleração (V-A).",
     "Active criterion: displacement, velocity, and acceleration continuity (V-A)."},
    {"correctionContinuityVaj",
     "Critério ativo: continuidade de deslocamento, velocidade, aceleração e pulso (V-A-P).",
     "Active criterion: displacement, velocity, acceleration, and jerk continuity (V-A-J)."},
    {"correctionCurveChanged", "{count} curva alterada", "{count} curve changed"},
    {"correctionCurvesChanged", "{count} curvas alteradas", "{count} curves changed"},
    {"correctionDataUnavailable", "Não foi possível carregar os dados para a correção.",
     "The discontinuity correction data could not be loaded."},
    {"correctionEccentricityAvailabilityDescription",
     "Esta opção só é ativada com seguidor de rolete e com o objetivo “Menor ângulo de pressão "
     "máximo”.",
     "This option is enabled only with a roller follower and the “Lowest maximum pressure angle” "
     "objective."},
    {"correctionEccentricityChanged", "excentricidade alterada", "eccentricity changed"},
    {"correctionEnableMaximumVariation", "Ativar variação máxima", "Enable maximum variation"},
    {"correctionEnableMaximumVariationDescription",
     "Desativada, β e ΔL podem variar livremente. Ativada, aplica separadamente os dois limites "
     "abaixo.",
     "When disabled, beta and ΔL may vary freely. When enabled, the two limits below are applied "
     "separately."},
    {"correctionJerk", "Menor pulso", "Lowest jerk"},
    {"correctionJerkJump", "Salto máx. de pulso", "Max. jerk jump"},
    {"correctionJunctionClosingDwell", "a parada do fechamento automático", "the closing dwell"},
    {"correctionJunctionSegment", "o segmento {number} ({curve})", "segment {number} ({curve})"},
    {"correctionLimitsFailure",
     "Os limites escolhidos impedem a correção. Aumente a variação máxima ou remova alguns "
     "bloqueios.",
     "The selected limits prevent a correction. Increase the maximum variation or remove some "
     "locks."},
    {"correctionLockLength", "Fixar ΔL", "Lock ΔL"},
    {"correctionLockSegment", "Fixar β e curva", "Lock beta and curve"},
    {"correctionLocks", "Bloqueios por segmento", "Locks by segment"},
    {"correctionMaximumBetaVariation", "Variação máxima de β (% de 360°)",
     "Maximum beta variation (% of 360°)"},
    {"correctionMaximumDeltaVariation", "Variação máxima de ΔL (% do maior L)",
     "Maximum ΔL variation (% of maximum L)"},
    {"correctionMaximumPressureAngle", "Ângulo de pressão máx.", "Max. pressure angle"},
    {"correctionMethod", "Método de correção", "Correction method"},
    {"correctionMinimumBaseRadius", "Raio de base mín.", "Min. base radius"},
    {"correctionMinimumCurvatureRadius", "Raio de curvatura mín.", "Min. curvature radius"},
    {"correctionMinimumPrimitiveRadius", "Raio primitivo mín.", "Min. pitch radius"},
    {"correctionModeBeta", "Alterar somente β", "Change beta only"},
    {"correctionModeBetaDescription", "Mantém L e curvas; redistribui os ângulos dos segmentos.",
     "Keeps L and curves; redistributes the segment angles."},
    {"correctionModeBoth", "Alterar β e ΔL", "Change beta and ΔL"},
    {"correctionModeBothDescription", "Combina β e ΔL para ampliar o espaço de soluções.",
     "Combines beta and ΔL to widen the solution space."},
    {"correctionModeConditioned", "Recalcular com curvas condicionadas",
     "Recalculate with conditioned curves"},
    {"correctionModeConditionedDescription",
     "Mantém β e ΔL e substitui apenas os trechos livres por polinômios gerais ou B-Splines "
     "acoplados numericamente.",
     "Keeps β and ΔL and replaces only unlocked segments with numerically coupled general "
     "polynomials or B-Splines."},
    {"correctionModeCurves", "Permitir troca de curvas", "Allow curve changes"},
    {"correctionModeCurvesDescription",
     "Mantém a direção dos movimentos e procura curvas compatíveis.",
     "Keeps motion directions and searches for compatible curves."},
    {"correctionModeEccentricity", "Alterar excentricidade", "Change eccentricity"},
    {"correctionModeLength", "Alterar somente ΔL", "Change ΔL only"},
    {"correctionModeLengthDescription",
     "Mantém β e curvas; ajusta as variações de deslocamento dos segmentos.",
     "Keeps beta and curves; adjusts segment displacement variations."},
    {"correctionModeTransition", "Criar transição suave", "Create a smooth transition"},
    {"correctionModeTransitionDescription",
     "Divide um segmento usando apenas as curvas existentes; não cria polinômios ou splines.",
     "Splits a segment using only existing curves; it creates no polynomials or splines."},
    {"correctionNoSolutions", "Nenhuma solução foi encontrada com estas escolhas.",
     "No solution was found with these choices."},
    {"correctionObjective", "Objetivo", "Objective"},
    {"correctionOriginal", "Original", "Original"},
    {"correctionPeakAcceleration", "Aceleração máx.", "Max. acceleration"},
    {"correctionPeakJerk", "Pulso máx.", "Max. jerk"},
    {"correctionPeakVelocity", "Velocidade máx.", "Max. velocity"},
    {"correctionPressureAngle", "Menor ângulo de pressão máximo", "Lowest maximum pressure angle"},
    {"correctionPreview", "Prévia", "Preview"},
    {"correctionRankedObjective", "{rank}º lugar · {objective}", "#{rank} {objective}"},
    {"correctionRecommended", "Menor alteração de dados de entrada",
     "Smallest change to input data"},
    {"correctionRollerOnlyDescription",
     "Esta opção só é ativada quando o projeto usa seguidor de rolete.",
     "This option is enabled only when the project uses a roller follower."},
    {"correctionSegment", "Segmento", "Segment"},
    {"correctionSolutions", "Soluções encontradas", "Solutions found"},
    {"correctionStructuralFailure",
     "As curvas têm uma incompatibilidade estrutural nesta junção. Tente permitir a troca de "
     "curvas ou criar uma transição.",
     "The curves have a structural mismatch at this junction. Try allowing curve changes or "
     "creating a transition."},
    {"correctionStructuralJunction",
     "As curvas têm uma incompatibilidade estrutural na junção entre {from} e {to}. Tente permitir "
     "a troca de curvas ou criar uma transição.",
     "The curves have a structural mismatch at the junction between {from} and {to}. Try allowing "
     "curve changes or creating a transition."},
    {"correctionTitle", "Corrigir descontinuidades", "Correct discontinuities"},
    {"correctionTransitionSegmentsFailure",
     "Uma transição acrescenta um segmento e só é criada em ciclos com menos de 8 segmentos. "
     "Escolha outro método.",
     "A transition adds a segment and is only created on cycles of fewer than 8 segments. "
     "Choose another method."},
    {"counterclockwise", "Anti-horário", "Counterclockwise"},
    {"curvature", "Raio de curvatura", "Radius of curvature"},
    {"curvatureInverse", "Curvatura", "Curvature"},
    {"curvatureRadiusOption", "Raio de curvatura", "Radius of curvature"},
    {"curve", "Curva", "Curve"},
    {"curveDefinitionsSheet", "Definições das curvas", "Curve definitions"},
    {"curveFailureBlank",
     "{subject}: a condição em u = {position} não tem valor; preencha-a ou remova-a (código "
     "{code}).",
     "{subject}: the condition at u = {position} has no value; fill it in or remove it (code "
     "{code})."},
    {"curveFailureConditions", "{subject}: as condições não podem ser usadas (código {code}).",
     "{subject}: the conditions cannot be used (code {code})."},
    {"curveFailureConflict",
     "{subject}: as condições se contradizem em u = {position} (código {code}).",
     "{subject}: the conditions contradict each other at u = {position} (code {code})."},
    {"curveFailureCount", "{subject}: uma curva precisa de 2 a 20 condições (código {code}).",
     "{subject}: a curve needs 2 to 20 conditions (code {code})."},
    {"curveFailureDegree",
     "{subject}: o grau não combina com o número de condições ou de pontos de controle (código "
     "{code}).",
     "{subject}: the degree does not suit the number of conditions or control points (code "
     "{code})."},
    {"curveFailureEnds",
     "{subject}: a curva precisa de uma condição de deslocamento em cada extremidade, u = 0 e u = "
     "1 (código {code}).",
     "{subject}: the curve needs a displacement condition at both ends, u = 0 and u = 1 (code "
     "{code})."},
    {"curveFailureKnots",
     "{subject}: os nós internos devem ficar entre 0 e 1, em ordem, na quantidade que o grau e os "
     "pontos de controle pedem (código {code}).",
     "{subject}: the interior knots must lie between 0 and 1, in order, as many as the degree and "
     "control points require (code {code})."},
    {"curveFailureOutside",
     "{subject}: toda condição precisa de um nome e de uma posição entre 0 e 1 (código {code}).",
     "{subject}: every condition needs a name and a place between 0 and 1 (code {code})."},
    {"curveFailureOverconstrained",
     "{subject}: há mais condições do que pontos de controle; remova condições ou aumente os "
     "pontos de controle (código {code}).",
     "{subject}: there are more conditions than control points; remove conditions or add control "
     "points (code {code})."},
    {"curveFailureResidual",
     "{subject}: a curva obtida não cumpre as condições com precisão; use condições menos extremas "
     "ou em menor número (código {code}).",
     "{subject}: the curve found does not meet its conditions accurately; use fewer or gentler "
     "conditions (code {code})."},
    {"curveFailureSingular",
     "{subject}: as condições não determinam uma única curva; altere ou remova uma condição "
     "(código {code}).",
     "{subject}: the conditions do not determine a single curve; change or remove a condition "
     "(code {code})."},
    {"curveFailureSpan", "{subject}: o segmento precisa de um β maior que 0° (código {code}).",
     "{subject}: the segment needs a β greater than 0° (code {code})."},
    {"curveFailureUnderconstrained",
     "{subject}: há menos condições do que pontos de controle; acrescente condições ou reduza os "
     "pontos de controle (código {code}).",
     "{subject}: there are fewer conditions than control points; add conditions or use fewer "
     "control points (code {code})."},
    {"curveMatchCriterion", "Critério de compatibilidade", "Compatibility criterion"},
    {"curvePlotAcceleration",
     "A máx. de {peak} {unit}: {ratio} vezes a da lei cicloidal ({cycloidal} {unit}) para o mesmo "
     "β e deslocamento.",
     "Peak A of {peak} {unit}: {ratio} times the cycloidal law's ({cycloidal} {unit}) for the same "
     "span and lift."},
    {"curvePlotLegend", "● condição digitada   ○ vinda das leis vizinhas",
     "● typed condition   ○ from the neighbouring laws"},
    {"curvePlotOvershoot",
     "{motion}, E sai da faixa entre as extremidades ({low} a {high} {unit}): chega a {value} "
     "{unit} em {angle}°.",
     "{motion}, S leaves the range between its ends ({low} to {high} {unit}): it reaches {value} "
     "{unit} at {angle}°."},
    {"curvePlotReturn", "No retorno", "In the return"},
    {"curvePlotReversal",
     "{motion}, V muda de sinal dentro do segmento (a partir de {angle}°): o seguidor volta para "
     "trás.",
     "{motion}, V changes sign inside the segment (from {angle}°): the follower turns back."},
    {"curvePlotRise", "Na subida", "In the rise"},
    {"curvePlotTitle", "Curva no segmento", "Curve over the segment"},
    {"curveSubjectCurve", "Curva personalizada ({family})", "Custom curve ({family})"},
    {"curveSubjectSegment", "Segmento {segment} ({family})", "Segment {segment} ({family})"},
    {"curves", "Curvas", "Curves"},
    {"curvesNote",
     "Selecione as curvas que devem aparecer nas listas do projeto. As curvas desmarcadas também "
     "serão removidas das sugestões automáticas.",
     "Select the curves that should appear in the project lists. Unchecked curves will also be "
     "removed from automatic suggestions."},
    {"customCurveCoefficientRecord", "Coeficiente", "Coefficient"},
    {"customCurveConditionRecord", "Condição", "Condition"},
    {"customCurveConfigurationRecord", "Configuração B-Spline", "B-Spline configuration"},
    {"customCurveControlPointRecord", "Ponto de controle", "Control point"},
    {"customCurveEditorTitle", "Condições da curva", "Curve conditions"},
    {"customCurveFamily", "Família", "Family"},
    {"customCurveInvalid",
     "Revise as condições: são necessários deslocamentos nas duas extremidades e não pode haver "
     "condições conflitantes.",
     "Review the conditions: displacement is required at both ends and conditions cannot "
     "conflict."},
    {"customCurveKnotRecord", "Nó B-Spline", "B-Spline knot"},
    {"customCurveNeedsAdjustment",
     "A combinação atual da definição e das condições precisa ser ajustada.",
     "The current combination of definition and conditions needs adjustment."},
    {"customCurveParameterIndex", "Índice", "Index"},
    {"customCurveParameterValue", "Parâmetro calculado", "Calculated parameter"},
    {"customCurvePosition", "Posição (%)", "Position (%)"},
    {"customCurveQuantity", "Grandeza", "Quantity"},
    {"customCurveRecordType", "Tipo de registro", "Record type"},
    {"customCurveUseCondition", "Usar esta condição", "Use this condition"},
    {"customEquationRemark", "A equação final depende das condições da curva.",
     "The final equation depends on the curve conditions."},
    {"cycleSegmentReversed",
     "— o segmento {segment} termina antes de começar (θf {end}° < θᵢ {start}°)",
     "— segment {segment} ends before it starts (θf {end}° < θᵢ {start}°)"},
    {"cycleZeroSpan", "— o segmento {segment} tem β = 0°", "— segment {segment} spans 0°"},
    {"darkTheme", "Tema escuro", "Dark theme"},
    {"delete", "Excluir", "Delete"},
    {"discontinuityWarning",
     "Seleção manual: este resultado pode conter descontinuidades entre segmentos.",
     "Manual selection: this result may contain discontinuities between segments."},
    {"displacementDiagram", "Diagrama de deslocamento", "Displacement diagram"},
    {"displacementInputDelta", "ΔL (variação de deslocamento)", "ΔL (displacement variation)"},
    {"displacementInputLengths", "Lᵢ e L𝒇 (deslocamentos inicial e final)",
     "Lᵢ and L𝒇 (initial and final displacements)"},
    {"displacementInputMode", "Dados de deslocamento de entrada", "Displacement input data"},
    {"displacementLetter", "E", "S"},
    {"displayDecimalPlaces", "Casas decimais exibidas", "Displayed decimal places"},
    {"displayedData", "Dados exibidos", "Displayed data"},
    {"displayedGraph", "Gráfico exibido", "Displayed chart"},
    {"dynamicsDamping", "Amortecimento (N·s/m)", "Damping (N·s/m)"},
    {"dynamicsExternalLoad", "Carga externa (N)", "External load (N)"},
    {"dynamicsFrequencyRatio", "Razão com a frequência de rotação",
     "Ratio to the rotation frequency"},
    {"dynamicsJumpWarning",
     "O seguidor perde o contato com o came de {from}° a {to}° na velocidade de trabalho.",
     "The follower leaves the cam from {from}° to {to}° at the working speed."},
    {"dynamicsMass", "Massa do seguidor (kg)", "Follower mass (kg)"},
    {"dynamicsMassNeeded", "Informe a massa do seguidor (kg) para calcular a dinâmica.",
     "Enter the follower mass (kg) to calculate the dynamics."},
    {"dynamicsMassPositive", "A massa do seguidor deve ser maior que 0 kg.",
     "The follower mass must be greater than 0 kg."},
    {"dynamicsMaximumSafeSpeed", "Maior velocidade sem salto (rpm)",
     "Highest speed without jump (rpm)"},
    {"dynamicsMinimumContactForce", "Menor força de contato (N)", "Lowest contact force (N)"},
    {"dynamicsMinimumPreload", "Menor pré-carga suficiente (N)", "Smallest sufficient preload (N)"},
    {"dynamicsMinimumSpringRate", "Menor rigidez suficiente (N/mm)",
     "Smallest sufficient spring rate (N/mm)"},
    {"dynamicsNaturalFrequency", "Frequência natural (Hz)", "Natural frequency (Hz)"},
    {"dynamicsNoLimit", "sem limite", "no limit"},
    {"dynamicsNotNegative",
     "A rigidez da mola, a pré-carga e o amortecimento não podem ser negativos.",
     "The spring rate, preload and damping may not be negative."},
    {"dynamicsPreload", "Pré-carga da mola (N)", "Spring preload (N)"},
    {"dynamicsResonanceWarning",
     "A frequência natural do seguidor ({natural} Hz) é menor que dez vezes a da subida ou descida "
     "mais rápida ({motion} Hz): espere vibração residual.",
     "The follower's natural frequency ({natural} Hz) is below ten times that of its fastest rise "
     "or return ({motion} Hz): expect residual vibration."},
    {"dynamicsRmsTorque", "Torque RMS (N·m)", "RMS torque (N·m)"},
    {"dynamicsSafetyFactor", "Fator de segurança", "Safety factor"},
    {"dynamicsSafetyFactorLow", "O fator de segurança deve ser pelo menos 1.",
     "The safety factor must be at least 1."},
    {"dynamicsSpeedNeeded",
     "A velocidade de rotação deve ser maior que 0 para calcular a dinâmica.",
     "The rotation speed must be greater than 0 to calculate the dynamics."},
    {"dynamicsSpringNeeded", "Informe a rigidez da mola (N/mm) para calcular a dinâmica.",
     "Enter the spring rate (N/mm) to calculate the dynamics."},
    {"dynamicsSpringRate", "Rigidez da mola (N/mm)", "Spring rate (N/mm)"},
    {"dynamicsTitle", "Dinâmica", "Dynamics"},
    {"dynamicsTorqueRange", "Torque no eixo, mín. / máx. (N·m)",
     "Camshaft torque, min. / max. (N·m)"},
    {"eccentricityPrimitiveRadiusError",
     "O módulo da excentricidade não pode ser maior que o raio primitivo.",
     "The eccentricity magnitude cannot be greater than the pitch radius."},
    {"editCustomCurve", "Editar condições da curva", "Edit curve conditions"},
    {"english", "Inglês", "English"},
    {"equationNote",
     "L é a variação absoluta de deslocamento; nas derivadas, θ e β estão em radianos.",
     "L is the absolute displacement change; in the derivatives, θ and β are in radians."},
    {"equationUnavailable", "Não foi possível desenhar a equação.",
     "The equation could not be drawn."},
    {"errorBetaTotal", "A soma dos valores de β não pode ultrapassar 360°.",
     "The sum of the β values cannot exceed 360°."},
    {"errorLengthTooLarge",
     "Um deslocamento passa do limite de {limit} mm: corrija-o para calcular o came.",
     "A displacement exceeds the limit of {limit} mm: correct it to calculate the cam."},
    {"errorNoSequenceSolution", "Sem solução para a sequência selecionada.",
     "No solution exists for the selected sequence."},
    {"errorNoSuggestedSolutions",
     "Nenhuma sequência de curvas é compatível com os sinais de velocidade e aceleração destes "
     "deslocamentos.",
     "No curve sequence matches the velocity and acceleration signs for these displacements."},
    {"errorPositiveBeta", "Para calcular, todos os valores de β devem ser maiores que 0°.",
     "All β values must be greater than 0°."},
    {"errorRadiusTooLarge",
     "Um comprimento do came passa do limite de {limit} mm: corrija-o para calcular o came.",
     "A cam length exceeds the limit of {limit} mm: correct it to calculate the cam."},
    {"errorSegmentReversed",
     "O segmento {segment} termina antes de começar (θf {end}° < θᵢ {start}°): cada segmento deve "
     "terminar depois do anterior.",
     "Segment {segment} ends before it starts (θf {end}° < θᵢ {start}°): each segment must end "
     "after the one before."},
    {"errorSolveCam", "Não foi possível resolver o came.", "Unable to solve the cam."},
    {"errorZeroSpan",
     "O segmento {segment} tem β = 0°: todos os valores de β devem ser maiores que 0°.",
     "Segment {segment} spans 0°: every β must be greater than 0°."},
    {"exactSelectionNote",
     "A busca automática propõe as sequências de curvas cujos sinais de velocidade e aceleração "
     "coincidem em todas as junções.",
     "The automatic search proposes the curve sequences whose velocity and acceleration signs "
     "agree at every junction."},
    {"exactSelectionNoteVAJ",
     "A busca automática propõe as sequências de curvas cujos sinais de velocidade, aceleração e "
     "pulso coincidem em todas as junções.",
     "The automatic search proposes the curve sequences whose velocity, acceleration and jerk "
     "signs agree at every junction."},
    {"exactSolution", "Busca automática", "Automatic search"},
    {"example1", "Exemplo 1", "Example 1"},
    {"example2", "Exemplo 2", "Example 2"},
    {"example3", "Exemplo 3", "Example 3"},
    {"exportDxf", "Exportar DXF", "Export DXF"},
    {"exportSaveError", "Não foi possível exportar o arquivo.", "The file could not be exported."},
    {"exportSaveFailed", "Não foi possível exportar o arquivo ({reason}).",
     "The file could not be exported ({reason})."},
    {"exportXlsx", "Exportar XLSX", "Export XLSX"},
    {"fileFilterDxf", "Desenho DXF", "DXF drawing"},
    {"fileFilterJson", "JSON", "JSON"},
    {"fileFilterPdf", "Documento PDF", "PDF document"},
    {"fileFilterPng", "Imagem PNG", "PNG image"},
    {"fileFilterProject", "Projeto do Lobewright", "Lobewright project"},
    {"fileFilterSvg", "Imagem SVG", "SVG image"},
    {"fileFilterXlsx", "Planilha do Excel", "Excel workbook"},
    {"fileIsFolder", "é uma pasta", "it is a folder"},
    {"fileMissing", "o arquivo não existe", "there is no such file"},
    {"fileNotRegular", "não é um arquivo comum (é um pipe, um dispositivo ou um socket)",
     "it is not a regular file (it is a pipe, a device or a socket)"},
    {"filePermissionDenied", "sem permissão de leitura", "permission denied"},
    {"final", "Final", "Final"},
    {"flat", "Plano", "Flat"},
    {"flatUndercutWarning",
     "O contorno forma cúspide (o envelope da face se cruza) em {ranges}; aumente o raio de base.",
     "The contour forms a cusp (the face's envelope crosses itself) at {ranges}; increase the base "
     "radius."},
    {"follower", "Seguidor", "Follower"},
    {"followerSvaj", "EVAP (seguidor)", "SVAJ (follower)"},
    {"followerType", "Tipo de seguidor", "Follower type"},
    {"forcesTorque", "Forças e torque", "Forces and torque"},
    {"fullCycleRequired", "O ciclo deve começar em 0° e terminar em 360°.",
     "The cycle must start at 0° and end at 360°."},
    {"fullRotation", "Girar o came uma volta completa", "Turn the cam one full revolution"},
    {"generalPolynomial", "PO - Polinômio geral", "PO - General polynomial"},
    {"generalPolynomialPlain", "Polinômio geral", "General polynomial"},
    {"impulsiveEventsRestrictionActive", "Leis com eventos impulsivos ficam de fora.",
     "Laws with impulsive events are left out."},
    {"inchUnit", "pol", "in"},
    {"inches", "Polegadas (pol)", "Inches (in)"},
    {"initial", "Inicial", "Initial"},
    {"interface", "Interface", "Interface"},
    {"jerkLetter", "P", "J"},
    {"junctionAdjustable", "Ajustável", "Adjustable"},
    {"junctionByBeta", "β", "β"},
    {"junctionByConditioned", "condicionadas", "conditioned"},
    {"junctionByCurve", "curvas", "curves"},
    {"junctionByLength", "ΔL", "ΔL"},
    {"junctionByTransition", "transição", "transition"},
    {"junctionClosingDwell", "Parada de fechamento", "Closing dwell"},
    {"junctionClosure", "Degrau do fechamento", "Closure step"},
    {"junctionContinuous", "Contínua", "Continuous"},
    {"junctionFromTo", "De → Para", "From → To"},
    {"junctionMeansTooltip",
     "Métodos da janela de correção que a removem:", "Correction window methods that remove it:"},
    {"junctionStructural", "Estrutural", "Structural"},
    {"junctionVerdict", "Diagnóstico ({criterion})", "Verdict ({criterion})"},
    {"junctionsNone", "O ciclo não tem junções.", "The cycle has no junctions."},
    {"junctionsTab", "Junções", "Junctions"},
    {"language", "Idioma", "Language"},
    {"length", "Comprimento do seguidor (mm)", "Total follower length (mm)"},
    {"lengthAboveLimit", "máximo permitido: {limit} {unit}", "maximum allowed: {limit} {unit}"},
    {"lengthAboveLimitTooltip",
     "Valores acima deste limite não são aceitos: nenhum came real chega perto dele.",
     "Values beyond this bound are refused: no real cam comes near it."},
    {"libraryCurve", "Curva da biblioteca", "Library curve"},
    {"lightTheme", "Tema claro", "Light theme"},
    {"loadProject", "Carregar projeto", "Load project"},
    {"matchVA", "Igualar V, A", "Match V, A"},
    {"matchVAJ", "Igualar V, A, P", "Match V, A, J"},
    {"maximumRecommended", "máximo recomendado: {value} mm", "recommended maximum: {value} mm"},
    {"maximumRollerRadiusTooltip", "raio máximo do rolete para evitar pontas",
     "maximum roller radius to avoid sharp points"},
    {"measurementUnit", "Unidades de medida", "Measurement units"},
    {"menuFile", "Arquivo", "File"},
    {"menuFileExample1", "Exemplo 1", "Example 1"},
    {"menuFileExample2", "Exemplo 2", "Example 2"},
    {"menuFileExample3", "Exemplo 3", "Example 3"},
    {"menuFileExamples", "Exemplos", "Examples"},
    {"menuFileExit", "Sair", "Exit"},
    {"menuFileExport", "Exportar", "Export"},
    {"menuFileExportDxf", "Exportar came para DXF", "Export cam to DXF"},
    {"menuFileExportXlsx", "Exportar dados para XLSX", "Export data to XLSX"},
    {"menuFileNew", "Novo projeto", "New project"},
    {"menuFileOpen", "Abrir projeto", "Open project"},
    {"menuFileSave", "Salvar", "Save"},
    {"menuFileSaveAs", "Salvar como", "Save as"},
    {"menuHelp", "Ajuda", "Help"},
    {"menuHelpAbout", "Sobre", "About"},
    {"menuHelpUserGuide", "Guia do usuário", "User guide"},
    {"menuTools", "Ferramentas", "Tools"},
    {"menuToolsCalculateCam", "Calcular came", "Calculate cam"},
    {"menuToolsCorrectDiscontinuities", "Corrigir descontinuidades", "Correct discontinuities"},
    {"menuToolsProjectReport", "Criar relatório", "Create report"},
    {"menuViewSettings", "Configurações", "Settings"},
    {"millimeters", "Milímetros (mm)", "Millimeters (mm)"},
    {"minimumBaseRadiusTooltip", "raio de base mínimo necessário para evitar pontas",
     "minimum base radius required to avoid sharp points"},
    {"minimumRecommended", "mínimo recomendado: {value} mm", "recommended minimum: {value} mm"},
    {"minimumRollerBaseRadiusTooltip",
     "raio de base mínimo recomendado para que o ângulo de pressão máximo seja menor que 30°",
     "minimum recommended base radius for a maximum pressure angle below 30°"},
    {"negativeSideLength", "Comprimento do seguidor em −Y (mm)", "Follower length in −Y (mm)"},
    {"newProject", "Novo projeto", "New project"},
    {"nextPage", "Próxima página", "Next page"},
    {"noSolution", "Sem solução", "No solution"},
    {"nonFiniteMotion",
     "O movimento não pode ser calculado: os valores excedem o intervalo dos números. Verifique "
     "segmentos muito curtos e deslocamentos muito grandes.",
     "The motion cannot be computed: its values exceed the range of numbers. Check very short "
     "segments and very large displacements."},
    {"ok", "OK", "OK"},
    {"orderedAngles", "Os ângulos dos pontos precisam estar em ordem crescente.",
     "Point angles must be in ascending order."},
    {"pageOf", "Página {page} de {pages}", "Page {page} of {pages}"},
    {"pitch", "Curva primitiva", "Pitch curve"},
    {"pitchCurvatureInverse", "Curvatura da curva primitiva (1/mm)",
     "Pitch curve curvature (1/mm)"},
    {"pitchCurvatureRadius", "Raio da curva primitiva (mm)", "Pitch-curve radius (mm)"},
    {"pitchCurve", "Curva primitiva", "Pitch curve"},
    {"play", "Reproduzir", "Play"},
    {"polynomialCalculationMode", "Definição do polinômio", "Polynomial definition"},
    {"polynomialCurrentDegree", "Grau atual: {degree}", "Current degree: {degree}"},
    {"polynomialModeAutomatic", "Automático", "Automatic"},
    {"polynomialModeAutomaticInfo",
     "As condições de V, A e P nas extremidades são calculadas pelo programa para preservar a "
     "continuidade. Durante a correção, o polinômio e seu grau podem mudar.",
     "Endpoint V, A, and J conditions are calculated by the program to preserve continuity. During "
     "correction, the polynomial and its degree may change."},
    {"polynomialModeConditions", "Grau definido pelas condições", "Degree defined by conditions"},
    {"polynomialModeConditionsInfo",
     "Marque uma condição para aumentar o grau. Campo marcado e vazio preserva a continuidade e "
     "pode ser ajustado; um número digitado é fixo e se sobrepõe à continuidade. Na correção, o "
     "grau e todos os números digitados são mantidos.",
     "Enable a condition to increase the degree. An enabled blank field preserves continuity and "
     "may be adjusted; a typed number is fixed and overrides continuity. Correction preserves the "
     "degree and every typed number."},
    {"portuguese", "Português", "Portuguese"},
    {"positiveRollerRadiusRecommended", "mínimo permitido: maior que 0 mm",
     "minimum allowed: greater than 0 mm"},
    {"positiveRollerRadiusTooltip", "o raio do rolete deve ser maior que zero",
     "the roller radius must be greater than zero"},
    {"positiveSideLength", "Comprimento do seguidor em +Y (mm)", "Follower length in +Y (mm)"},
    {"possibleSolutionsClassificationNote",
     "Os valores dos dados do came podem ser diferentes; as descontinuidades ainda não foram "
     "corrigidas.",
     "The cam data values may be different; discontinuities have not yet been corrected."},
    {"possibleSolutionsCount", "{count} soluções possíveis", "{count} possible solutions"},
    {"pressure", "Ângulo de pressão", "Pressure angle"},
    {"pressureAngle", "Ângulo de pressão máximo", "Maximum pressure angle"},
    {"pressureAngleDegrees", "Ângulo de pressão (°)", "Pressure angle (°)"},
    {"pressureAngleOption", "Ângulo de pressão", "Pressure angle"},
    {"pressureCurvature", "Ângulo de pressão e curvatura", "Pressure angle and curvature"},
    {"pressureInverseCurvature", "Ângulo de pressão e curvatura (1/ρ)",
     "Pressure angle and curvature (1/ρ)"},
    {"previousPage", "Página anterior", "Previous page"},
    {"primitiveRadiusWarning",
     "O raio primitivo informado é menor que o mínimo recomendado de {value} mm para respeitar 30° "
     "de pressão. O desenho mantém o valor informado.",
     "The specified pitch radius is below the recommended minimum of {value} mm required to "
     "maintain a 30° pressure angle. The drawing keeps the specified value."},
    {"profileCalculationError", "Não foi possível calcular o perfil.",
     "Unable to calculate the profile."},
    {"profileNavigation", "Roda do mouse: zoom; arrastar: mover", "Mouse wheel: zoom; drag: pan"},
    {"profileUnavailable", "Não foi possível calcular o came: {reason}",
     "The cam could not be calculated: {reason}"},
    {"programName", "Lobewright", "Lobewright"},
    {"projectDynamicsInvalid",
     "Os dados dinâmicos do arquivo não são válidos: a massa deve ser maior que 0, a rigidez da "
     "mola, a pré-carga e o amortecimento não podem ser negativos e o fator de segurança deve ser "
     "pelo menos 1.",
     "The file's dynamic data are not valid: the mass must be greater than 0, the spring rate, "
     "preload and damping may not be negative and the safety factor must be at least 1."},
    {"projectFileInvalid", "O arquivo não é um projeto válido do Lobewright.",
     "This file is not a valid Lobewright project."},
    {"projectFileTooLarge", "O arquivo é grande demais para ser um projeto válido.",
     "The file is too large to be a valid project."},
    {"projectReadError", "Não foi possível ler o arquivo de projeto.",
     "The project file could not be read."},
    {"projectReadErrorAt", "Não foi possível ler o arquivo de projeto \"{path}\": {reason}.",
     "The project file \"{path}\" could not be read: {reason}."},
    {"projectReport", "Criar relatório", "Create report"},
    {"projectSaveError", "Não foi possível salvar o arquivo de projeto.",
     "The project file could not be saved."},
    {"projectSaveFailed", "Não foi possível salvar o arquivo de projeto ({reason}).",
     "The project file could not be saved ({reason})."},
    {"projectVersionUnsupported",
     "Esta versão do arquivo de projeto ainda não é compatível com o programa.",
     "This project-file version is not yet supported by the application."},
    {"redo", "Refazer", "Redo"},
    {"reportAbsoluteMaximum", "Máximo absoluto", "Absolute maximum"},
    {"reportAngularInput", "Entrada angular", "Angular input"},
    {"reportApplication", "Aplicativo", "Application"},
    {"reportAutomatic", "Automático", "Automatic"},
    {"reportAutomaticClosure", "Fechamento automático", "Automatic closure"},
    {"reportAutomaticContinuity", "Automático/continuidade", "Automatic/continuity"},
    {"reportAutomaticSearch", "Busca automática", "Automatic search"},
    {"reportAvailable", "Disponível", "Available"},
    {"reportBSpline", "B-Spline", "B-Spline"},
    {"reportCalculatedBaseRadius", "Raio de base calculado", "Calculated base radius"},
    {"reportCalculatedSamples", "Amostras calculadas", "Calculated samples"},
    {"reportCalculatedSolution", "Solução calculada", "Calculated solution"},
    {"reportCalculationModel", "Modelo de cálculo", "Calculation model"},
    {"reportCam", "Came", "Cam"},
    {"reportCamData", "Dados do came e do seguidor", "Cam and follower data"},
    {"reportCamExtrema", "Extremos cinemáticos - came", "Kinematic extrema - cam"},
    {"reportCharts", "Gráficos", "Charts"},
    {"reportClockwise", "Horário", "Clockwise"},
    {"reportCompatibility", "Critério de compatibilidade", "Compatibility criterion"},
    {"reportConditionDriven", "Definido pelas condições", "Condition-driven"},
    {"reportConditions", "Condições", "Conditions"},
    {"reportContinuity", "Continuidade", "Continuity"},
    {"reportContourPoints", "Pontos do contorno", "Contour points"},
    {"reportControlPoints", "Pontos de controle", "Control points"},
    {"reportCount", "Quantidade", "Count"},
    {"reportCounterclockwise", "Anti-horário", "Counterclockwise"},
    {"reportCurve", "Curva", "Curve"},
    {"reportCustomCurves", "Curvas personalizadas", "Custom curves"},
    {"reportDataUnavailable", "Não foi possível carregar os dados do projeto.",
     "The project data could not be loaded."},
    {"reportDecimalPlaces", "Casas decimais exibidas", "Displayed decimal places"},
    {"reportDefinedSegments", "Segmentos definidos", "Defined segments"},
    {"reportDegree", "Grau", "Degree"},
    {"reportDisabledCurves", "Curvas desativadas", "Disabled curves"},
    {"reportDisplacementInput", "Entrada de deslocamento", "Displacement input"},
    {"reportDisplayedReference", "Referência exibida", "Displayed reference"},
    {"reportDynamicsNotCalculated", "Dinâmica não calculada", "Dynamics not calculated"},
    {"reportEccentricity", "Excentricidade", "Eccentricity"},
    {"reportEnteredBaseRadius", "Raio de base informado", "Entered base radius"},
    {"reportExportPdf", "Exportar para PDF", "Export to PDF"},
    {"reportExporting", "Exportando...", "Exporting..."},
    {"reportFamily", "Família", "Family"},
    {"reportFileWord", "relatorio", "report"},
    {"reportFlat", "Plano", "Flat"},
    {"reportFollower", "Seguidor", "Follower"},
    {"reportFollowerExtrema", "Extremos cinemáticos - seguidor", "Kinematic extrema - follower"},
    {"reportFollowerLength", "Comprimento total do seguidor", "Total follower length"},
    {"reportFollowerType", "Tipo de seguidor", "Follower type"},
    {"reportGeneralPolynomial", "Polinômio geral", "General polynomial"},
    {"reportGeneratedAt", "Gerado em", "Generated at"},
    {"reportIdentification", "Identificação do relatório", "Report identification"},
    {"reportImpulsiveEvents", "Considerar eventos impulsivos", "Consider impulsive events"},
    {"reportInches", "Polegadas (pol)", "Inches (in)"},
    {"reportInteriorKnots", "Nós internos", "Interior knots"},
    {"reportItem", "Item", "Item"},
    {"reportJerk", "Pulso", "Jerk"},
    {"reportKnotDistribution", "Distribuição de nós", "Knot distribution"},
    {"reportLengthInput", "L inicial e final", "Initial and final L"},
    {"reportManual", "Manual", "Manual"},
    {"reportManualSelection", "Seleção manual", "Manual selection"},
    {"reportMaximum", "Máximo", "Maximum"},
    {"reportMaximumPressureAngle", "Ângulo de pressão máximo", "Maximum pressure angle"},
    {"reportMeasurementUnit", "Unidade de medida", "Measurement unit"},
    {"reportMillimeters", "Milímetros (mm)", "Millimeters (mm)"},
    {"reportMinimum", "Mínimo", "Minimum"},
    {"reportMinimumBaseRadius", "Raio de base mínimo", "Minimum base radius"},
    {"reportMinimumCurvatureRadius", "Raio de curvatura mínimo", "Minimum curvature radius"},
    {"reportMinimumPitchRadius", "Raio primitivo mínimo", "Minimum pitch radius"},
    {"reportNegativeLength", "Comprimento do lado -Y", "-Y side length"},
    {"reportNo", "Não", "No"},
    {"reportNoSolution", "O projeto ainda não possui uma solução calculada.",
     "The project does not have a calculated solution yet."},
    {"reportNone", "Nenhuma", "None"},
    {"reportNotRequired", "Não necessário", "Not required"},
    {"reportPdfExportError", "Não foi possível exportar o PDF.", "Could not export the PDF."},
    {"reportPdfExportFailed", "Não foi possível exportar o PDF ({reason}).",
     "Could not export the PDF ({reason})."},
    {"reportPdfExported", "PDF exportado.", "PDF exported."},
    {"reportPitchPoints", "Pontos da curva primitiva", "Pitch-curve points"},
    {"reportPitchRadius", "Raio primitivo", "Pitch radius"},
    {"reportPointConditions", "Condições nos pontos críticos", "Critical-point conditions"},
    {"reportPointsPerDegree", "pontos/°", "points/°"},
    {"reportPolynomialMode", "Modo do polinômio", "Polynomial mode"},
    {"reportPosition", "Posição", "Position"},
    {"reportPositiveLength", "Comprimento do lado +Y", "+Y side length"},
    {"reportProject", "Projeto", "Project"},
    {"reportQuantity", "Grandeza", "Quantity"},
    {"reportRestrictCurves", "Restringir às curvas possíveis", "Restrict to possible curves"},
    {"reportResults", "Resumo dos resultados", "Results summary"},
    {"reportRoller", "Rolete", "Roller"},
    {"reportRollerRadius", "Raio do rolete", "Roller radius"},
    {"reportRotationDirection", "Sentido de rotação", "Rotation direction"},
    {"reportRotationSpeed", "Velocidade de rotação", "Rotation speed"},
    {"reportSamples", "Amostras", "Samples"},
    {"reportSegmentList", "Lista de segmentos", "Segment list"},
    {"reportSegments", "Segmentos e pontos críticos", "Segments and critical points"},
    {"reportSettings", "Configurações do projeto", "Project settings"},
    {"reportSolutionProfile", "Perfil da solução", "Solution profile"},
    {"reportSolutionResolution", "Resolução da solução", "Solution resolution"},
    {"reportSpeedUnit", "Unidade de rotação", "Rotation-speed unit"},
    {"reportStatus", "Estado", "Status"},
    {"reportSummary", "Resumo do projeto", "Project summary"},
    {"reportSymmetricFlat", "Seguidor plano simétrico", "Symmetrical flat follower"},
    {"reportThetaInput", "Theta inicial e final", "Initial and final theta"},
    {"reportTitle", "Relatório do projeto Lobewright", "Lobewright project report"},
    {"reportTotalAngle", "Ângulo total definido", "Total defined angle"},
    {"reportUnavailable", "Não disponível", "Unavailable"},
    {"reportUniform", "Uniforme", "Uniform"},
    {"reportUnit", "Unidade", "Unit"},
    {"reportUntitledFile", "Sem titulo", "Untitled"},
    {"reportValue", "Valor", "Value"},
    {"reportWarning", "Aviso", "Warning"},
    {"reportWarnings", "Avisos do cálculo", "Calculation warnings"},
    {"reportWindowUnavailable", "A janela de relatório está disponível no aplicativo desktop.",
     "The report window is available in the desktop application."},
    {"reportXResolution", "Resolução do eixo X", "X-axis resolution"},
    {"reportYResolution", "Resolução do eixo Y", "Y-axis resolution"},
    {"reportYes", "Sim", "Yes"},
    {"resetCurves", "Limpar curvas", "Reset curves"},
    {"resizeCamDataPanel", "Redimensionar painel de dados do came", "Resize cam data panel"},
    {"resizeChartPanel", "Redimensionar painel do gráfico", "Resize chart panel"},
    {"resizeLeftPanel", "Redimensionar painel esquerdo", "Resize left panel"},
    {"resizePanelHint", "Arraste para redimensionar. Clique duas vezes para restaurar.",
     "Drag to resize. Double-click to restore."},
    {"resizeRightPanel", "Redimensionar painel direito", "Resize right panel"},
    {"restrictPossibleCurves", "Somente curvas possíveis", "Possible curves only"},
    {"roller", "Rolete", "Roller"},
    {"rollerEccentricity", "Excentricidade do seguidor (mm)", "Follower eccentricity (mm)"},
    {"rollerLimitWarning",
     "Não foi possível determinar um limite seguro para o raio do rolete com o raio primitivo "
     "informado. O desenho mantém os valores informados.",
     "A safe roller-radius limit could not be determined for the specified pitch radius. The "
     "drawing keeps the specified values."},
    {"rollerRadius", "Raio do rolete (mm)", "Roller radius (mm)"},
    {"rollerRadiusLimitUnavailable", "raio máximo permitido indisponível",
     "maximum allowed radius unavailable"},
    {"rollerRadiusLimitUnavailableTooltip",
     "não foi possível determinar o raio máximo do rolete para evitar pontas",
     "the maximum roller radius required to avoid sharp points could not be determined"},
    {"rollerRadiusWarning",
     "Para evitar pontas, o raio do rolete deve ser maior que 0 e menor que {value} mm. O desenho "
     "mantém o valor informado.",
     "To avoid sharp points, the roller radius must be greater than 0 and less than {value} mm. "
     "The drawing keeps the specified value."},
    {"rollerUndercutWarning",
     "O contorno sofre rebaixo em {ranges}: o rolete é maior que o raio de curvatura da curva "
     "primitiva; use um rolete menor ou um raio primitivo maior.",
     "The contour undercuts at {ranges}: the roller is larger than the pitch curve's radius of "
     "curvature; use a smaller roller or a larger pitch radius."},
    {"rotating", "Girando...", "Rotating..."},
    {"rotationDirection", "Sentido de rotação do came", "Cam rotation direction"},
    {"rotationSpeed", "Velocidade de rotação ({unit})", "Rotation speed ({unit})"},
    {"rotationSpeedUnit", "Unidade da velocidade de rotação", "Rotation speed unit"},
    {"saveImagePng", "Salvar como PNG ({width} px de largura)", "Save as PNG ({width} px wide)"},
    {"saveImageSvg", "Salvar como SVG (vetorial)", "Save as SVG (vector)"},
    {"saveProject", "Salvar", "Save"},
    {"saveProjectAs", "Salvar como", "Save As"},
    {"segmentBoundary", "Limite do segmento {number}", "Segment {number} boundary"},
    {"segmentCalculatedData", "Dados calculados", "Calculated data"},
    {"segmentCount", "Número de segmentos", "Number of segments"},
    {"segmentInputData", "Dados de entrada", "Input data"},
    {"segmentsList", "Lista de Segmentos", "Segment List"},
    {"select", "Selecionar", "Select"},
    {"selectCurveCamSvaj", "Selecione uma curva para calcular os diagramas EVAP do came.",
     "Select a curve to calculate the SVAJ diagrams of the cam."},
    {"selectCurveContour", "Selecione uma curva para calcular o contorno do came.",
     "Select a curve to calculate the cam contour."},
    {"selectCurveCurvature", "Selecione uma curva para calcular os raios de curvatura.",
     "Select a curve to calculate the radii of curvature."},
    {"selectCurveFollowerSvaj", "Selecione uma curva para calcular os diagramas EVAP do seguidor.",
     "Select a curve to calculate the SVAJ diagrams of the follower."},
    {"selectCurveForces",
     "Selecione uma curva para calcular a força de contato e o torque no eixo.",
     "Select a curve to calculate the contact force and the camshaft torque."},
    {"selectCurveJunctions", "Selecione uma curva para diagnosticar as junções.",
     "Select a curve to diagnose the junctions."},
    {"selectCurvePitch", "Selecione uma curva para calcular a curva primitiva.",
     "Select a curve to calculate the pitch curve."},
    {"selectCurvePressure", "Selecione uma curva para calcular o ângulo de pressão.",
     "Select a curve to calculate the pressure angle."},
    {"selectCurvePressureCurvature",
     "Selecione uma curva para calcular o ângulo de pressão e a curvatura.",
     "Select a curve to calculate the pressure angle and curvature."},
    {"selectCurvePreview", "Selecione uma curva para visualizar o perfil do came.",
     "Select a curve to view the cam profile."},
    {"selectedCurveSequence", "Selecionada: {sequence}", "Selected: {sequence}"},
    {"selectedSolution", "Selecionada", "Selected"},
    {"settings", "Configurações", "Settings"},
    {"settingsApplyError", "Não foi possível aplicar as configurações.",
     "The settings could not be applied."},
    {"solutionLimitNote",
     "Foram exibidas as primeiras {count} sequências compatíveis. Refine os deslocamentos para "
     "reduzir as combinações.",
     "The first {count} compatible sequences are shown. Refine the displacements to reduce the "
     "number of combinations."},
    {"solutionListUnavailable", "Não foi possível carregar a lista de soluções.",
     "The solution list could not be loaded."},
    {"solutionNumber", "Solução {number}", "Solution {number}"},
    {"solutionResolution", "Resolução da solução (pontos/°)", "Solution resolution (points/°)"},
    {"startupExampleUnknown", "O Lobewright tem os exemplos 1, 2 e 3.",
     "Lobewright has examples 1, 2 and 3."},
    {"startupUnknownOption", "lobewright: opção desconhecida: {option}",
     "lobewright: unknown option: {option}"},
    {"startupUsage",
     "uso: lobewright [ARQUIVO.lbwp | --example N]\n"
     "\n"
     "Abre o programa Lobewright com o projeto gravado em ARQUIVO.lbwp, com um dos\n"
     "exemplos embutidos ou, sem argumentos, com um projeto novo.\n"
     "\n"
     "opções:\n"
     "  --example N  abre o exemplo embutido N (1, 2 ou 3)\n"
     "  -h, --help   mostra esta ajuda e sai\n"
     "  --version    mostra o nome e a versão do programa e sai\n"
     "\n"
     "As opções padrão do Qt (-platform, -style e outras) também são aceitas. Para calcular\n"
     "e exportar sem janelas, use o lobewright-cli.\n",
     "usage: lobewright [FILE.lbwp | --example N]\n"
     "\n"
     "Opens the Lobewright desktop program with the project saved in FILE.lbwp, with one\n"
     "of the built-in examples or, without arguments, with a new project.\n"
     "\n"
     "options:\n"
     "  --example N  open the built-in example N (1, 2 or 3)\n"
     "  -h, --help   print this help and quit\n"
     "  --version    print the program's name and version and quit\n"
     "\n"
     "Qt's standard options (-platform, -style and others) are accepted too. To calculate\n"
     "and export without windows, use lobewright-cli.\n"},
    {"surfaceCurvatureInverse", "Curvatura do contorno (1/mm)", "Contour curvature (1/mm)"},
    {"surfaceCurvatureRadius", "Raio da superfície (mm)", "Surface radius (mm)"},
    {"svajCam", "EVAP (came)", "SVAJ (cam)"},
    {"svajFollower", "EVAP (seguidor)", "SVAJ (follower)"},
    {"symmetricFlatFollower", "Seguidor plano simétrico", "Symmetrical flat follower"},
    {"symmetricFlatFollowerNote",
     "Usa o mesmo comprimento dos dois lados a partir do centro do seguidor.",
     "Use the same length on both sides from the follower center."},
    {"tablesTab", "Tabelas", "Tables"},
    {"theme", "Tema", "Theme"},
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
    {"undercutLegend", "Rebaixo / cúspide", "Undercut / cusp"},
    {"undo", "Desfazer", "Undo"},
    {"unknownCurve", "Curva desconhecida: {name}", "Unknown curve: {name}"},
    {"unsavedChangesQuestion", "Deseja salvar as alterações em {name}?",
     "Do you want to save changes to {name}?"},
    {"untitled", "Sem título", "Untitled"},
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
    {"useSelectedSolution", "Usar solução selecionada", "Use selected solution"},
    {"userGuideOpenError", "Não foi possível abrir o guia do usuário.",
     "Unable to open the user's guide."},
    {"value", "Valor", "Value"},
    {"version", "Versão", "Version"},
    {"viewEquationsFor", "Ver equações de {name}", "View equations for {name}"},
    {"viewSolutions", "Ver soluções", "View solutions"},
    {"windowTitleAbout", "Sobre o Lobewright", "About Lobewright"},
    {"windowTitleCorrection", "Corrigir descontinuidades", "Correct discontinuities"},
    {"windowTitleCurveEditor", "Condições da curva", "Curve conditions"},
    {"windowTitleReport", "Relatório do projeto Lobewright", "Lobewright project report"},
    {"windowTitleSettings", "Configurações do Lobewright", "Lobewright Settings"},
    {"windowTitleSolutions", "Soluções possíveis", "Possible solutions"},
    {"windowTitleUpdate", "Atualização disponível", "Update available"},
    {"xAxisResolution", "Resolução do eixo X (graus)", "X-axis resolution (degrees)"},
    {"yAxisResolution", "Resolução do eixo Y (mm)", "Y-axis resolution (mm)"},
    {"zoomFit", "Ajustar e centralizar gráfico", "Fit and center chart"},
};

// Returns a pointer into the static table, or null when no row has exactly this key. Only
// translate calls it here, so every message lookup passes through this binary search and its
// one-time order check.
const Entry* findEntry(std::string_view key) {
  // A function-local static is initialised once, on the first call, and the language makes that
  // first initialisation thread-safe. If the lambda throws, the static is not considered
  // initialised, so the next call runs the check again. As long as the table is out of order,
  // every lookup therefore throws.
  static const bool sorted = [] {
    // std::is_sorted with a strict '<' accepts equal neighbours, so a duplicated key passes this
    // check. lower_bound then always lands on the first of the duplicates, and the later row can
    // never be returned. Keys therefore have to be both ordered and unique for every row to be
    // reachable.
    if (!std::is_sorted(std::begin(kMessages), std::end(kMessages),
                        [](const Entry& a, const Entry& b) { return a.key < b.key; })) {
      // Nothing in this file catches the exception. It leaves findEntry, translate and
      // Message::text, and reaches whoever asked for a message.
      throw std::logic_error("the message table must be sorted by key");
    }
    // The value itself is never used. The check runs only because the static has to be
    // initialised.
    return true;
  }();
  (void)sorted;
  // This overload of lower_bound takes a comparator of the form (row, key) and returns the first
  // row whose key is not less than the one sought. Trace for "addX": "addTwoPoints" is less,
  // because 'T' comes before 'X'. "allCurves" is the first row not less, because 'l' comes after
  // 'd', so the iterator stops there.
  const auto it = std::lower_bound(std::begin(kMessages), std::end(kMessages), key,
                                   [](const Entry& m, std::string_view k) { return m.key < k; });
  // The equality test turns "first not less" into an exact match. In the "addX" trace the iterator
  // stops at "allCurves", which differs, so the result is null. A key past the last row yields
  // end(), and the && stops before that iterator is dereferenced.
  return it != std::end(kMessages) && it->key == key ? &*it : nullptr;
}

// A number written with a decimal point in the language's form, with at least the decimals it
// is written with and at most 12; a number that does not read stays as it is.
std::string localeNumber(std::string_view written, Language language) {
  // Parses the text with readLocaleNumber. The result is tested only for presence and then
  // dereferenced, so any text it rejects skips the formatting step entirely.
  const auto number = readLocaleNumber(written);
  // Returns the rejected text unchanged, so localeNumbers never drops characters even when a digit
  // run fails to parse.
  if (!number) return std::string(written);
  // Counts the digits written after the first '.', looking only at the text as written and not at
  // what readLocaleNumber made of it. This count becomes the smallest number of decimals to show,
  // so trailing zeros the caller wrote survive.
  int decimals = 0;
  // With no '.', decimals stays 0. For "3." it is also 0, because the loop ends at the end of the
  // text. Counting stops at the first non-digit, so "2.50e3" gives 2.
  if (const std::size_t point = written.find('.'); point != std::string_view::npos) {
    for (std::size_t k = point + 1; k < written.size() && written[k] >= '0' && written[k] <= '9';
         ++k)
      ++decimals;
  }
  // Clamps the count to 12 and passes 12 as the other bound. Traces: "2.50" gives decimals 2, so
  // formatLocaleNumber(2.5, language, 12, 2). "0.1234567890123" has 13 decimals, so it is passed
  // as 12. "360" gives (360, language, 12, 0).
  return formatLocaleNumber(*number, language, 12, std::min(decimals, 12));
}

// Every number of `text` (digits with at most one decimal point) in the language's form.
std::string localeNumbers(std::string_view text, Language language) {
  // Accepts only the ASCII bytes '0' to '9'. It also returns false past the end of the text, so
  // the look-ahead at end + 1 below is safe when a '.' is the last byte.
  const auto digit = [&](std::size_t k) {
    return k < text.size() && text[k] >= '0' && text[k] <= '9';
  };
  // Built by appending. Each input byte reaches out either as itself or as part of one run handed
  // to localeNumber, so the text between numbers keeps its order.
  std::string out;
  // i moves forward inside the body and not in the loop header. Each branch must advance it, or
  // the loop would never end.
  for (std::size_t i = 0; i < text.size();) {
    // Bytes that are not digits are copied one at a time. A '-' before a number is copied as a
    // plain byte, so in "-5.5" only "5.5" is rewritten. Bytes of multi-byte characters such as '°'
    // are never ASCII digits, so they are copied unchanged as well.
    if (!digit(i)) {
      // Copies the byte and moves to the next one in the same step.
      out += text[i++];
      continue;
    }
    // Scans the whole-number part. end finishes on the first byte after the digit run, or at the
    // end of the text.
    std::size_t end = i;
    while (digit(end)) ++end;
    // A '.' becomes part of the number only when a digit follows it. So "360." rewrites "360" and
    // the next pass copies the '.'. Only one point is taken: "1.2.3" becomes "1.2", then the
    // copied '.', then "3" on its own.
    if (end < text.size() && text[end] == '.' && digit(end + 1)) {
      // ++end steps over the point, and the loop then takes every following digit.
      for (++end; digit(end);) ++end;
    }
    // Hands exactly one run to localeNumber. For "from 10.5° to 20°", both "10.5" and "20" are
    // rewritten, and the spaces, letters and degree signs are copied around them.
    out += localeNumber(text.substr(i, end - i), language);
    // Jumps past the run just converted, so none of its digits are read a second time.
    i = end;
  }
  // Holds the same characters as text, except that each digit run is rewritten or kept as written.
  return out;
}

}  // namespace

// Only Language::pt yields "pt". Every other value yields "en", which matches translate, where any
// language other than pt reads the English column.
std::string_view languageCode(Language language) {
  return language == Language::pt ? "pt" : "en";
}

// Inverse of languageCode. The comparison is exact and case-sensitive, so "PT", "pt-BR" or "en_GB"
// give nullopt. Which value comes back for "en" depends on the order of kLanguages.
std::optional<Language> parseLanguage(std::string_view code) {
  // Walks kLanguages in its declared order and returns the first language whose code matches.
  // Because every language other than pt maps to "en", the code "en" selects whichever non-pt
  // entry comes first.
  for (const Language language : kLanguages) {
    if (languageCode(language) == code) return language;
  }
  // Any code that no listed language produces ends here. Choosing a default language is left to
  // the caller.
  return std::nullopt;
}

// Looks up the key, copies the text for the language and replaces each "{name}" with its value,
// one parameter after another. The parameters are applied exactly as given, with no number
// formatting and no nested lookups; Message::text does that before it calls here.
std::string translate(std::string_view key, const MessageParams& params, Language language) {
  const Entry* message = findEntry(key);
  // An unknown key comes back as the key itself, with no parameters applied. For example,
  // "noSuchKey" with a "count" parameter returns "noSuchKey", so a missing row shows its key
  // instead of an empty string.
  if (message == nullptr) return std::string(key);
  // Copies the chosen column into an owned string, because the placeholders are replaced in place.
  // Language::pt reads the Portuguese text and any other language reads the English one.
  std::string text(language == Language::pt ? message->pt : message->en);
  // Parameters are applied in list order, and each one searches the whole current text. So a later
  // parameter can fill a placeholder that an earlier value brought in: with
  // [("a","{b}"),("b","1")], "{a}" becomes "{b}" and then "1", while the reverse order leaves
  // "{b}". With duplicate names, the first one replaces every occurrence and the later ones find
  // nothing.
  for (const auto& [name, value] : params) {
    // The placeholder is the name in braces. Names are matched exactly and case-sensitively, so
    // "{Count}" is not filled by a parameter named "count".
    const std::string placeholder = "{" + name + "}";
    // The next search starts after the inserted value. A value that contains its own placeholder,
    // such as name "x" with value "{x}", is therefore not expanded again; restarting at the same
    // position would loop forever. A placeholder with no matching parameter, such as "{code}",
    // stays in the text as written.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
      // The replacement changes the string's length. The loop step at + value.size() lands exactly
      // on the first byte after the inserted value, so the rest of the text is still searched.
      text.replace(at, placeholder.size(), value);
    }
  }
  // Returns the filled text. Trace for "pageOf" in English with page "2" and pages "5": "Page
  // {page} of {pages}" becomes "Page 2 of 5". "{page}" does not match inside "{pages}" because the
  // closing brace is part of the placeholder.
  return text;
}

// Builds the final text for this message's key and parameters in the given language. Each
// parameter is first rewritten according to the suffix of its name into a list of plain
// parameters, and that list is then handed to translate.
std::string Message::text(Language language) const {
  // Parameters named "...Key" are texts of their own, translated first (in order, each seeing
  // the ones before it); "...Number" and "...Numbers" parameters have their numbers written in
  // the language's form.
  MessageParams resolved;
  // Removes the last suffix characters from the name. It is called only after ends_with has
  // matched, so the name is never shorter than the suffix. A name that is exactly "Key" or
  // "Number" leaves an empty stem, which fills the placeholder "{}".
  const auto stem = [](const std::string& name, std::size_t suffix) {
    return name.substr(0, name.size() - suffix);
  };
  // Resolves the parameters in their given order, appending to resolved as it goes. A nested
  // translation therefore sees only the parameters listed before it, each already rewritten.
  for (const auto& [name, value] : params) {
    // The value is a message key. It is translated with the parameters resolved so far and stored
    // under the stem. Trace: [("segment","2"), ("familyKey","bSplinePlain"),
    // ("subjectKey","curveSubjectSegment")] gives family "B-Spline" and then subject "Segment 2
    // (B-Spline)", which fills "{subject}" in a key such as "curveFailureSpan".
    if (name.ends_with("Key")) {
      resolved.emplace_back(stem(name, 3), translate(value, resolved, language));
    } else if (name.ends_with("Number")) {
      // A single number written with a '.' is rewritten by localeNumber under the stem. For
      // example, "spanNumber" with "12.5" fills "{span}". A name ending in "Numbers" ends in 's',
      // so this branch never catches it and the order of the tests does not hide the next case.
      resolved.emplace_back(stem(name, 6), localeNumber(value, language));
    } else if (name.ends_with("Numbers")) {
      // The value is free text, and every digit run in it is rewritten. For example,
      // "rangesNumbers" with "12.5° to 30°" fills "{ranges}" with both numbers in the language's
      // form and the other characters unchanged.
      resolved.emplace_back(stem(name, 7), localeNumbers(value, language));
    } else {
      // Any other name, including one without a suffix, is passed through under its own name with
      // its value untouched. Any braces in the value are kept and may be filled by a later
      // parameter in the final pass.
      resolved.emplace_back(name, value);
    }
  }
  // The final pass uses the whole resolved list. Once a nested text has been inserted, parameters
  // listed after it also search that inserted text. A placeholder left in a nested text because
  // its parameter came later is therefore still filled here.
  return translate(key, resolved, language);
}

}  // namespace lobewright
