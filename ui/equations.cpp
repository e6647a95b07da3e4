/*
 * Builds Qt resource paths of the form :/lobewright/equations/<name>.svg; the shared definitions
 * are the picture named general.
 */
#include "ui/equations.h"

namespace lobewright {

QString equationResource(std::string_view name) {
  return QStringLiteral(":/lobewright/equations/") +
         QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) +
         QStringLiteral(".svg");
}

QString generalEquationsResource() {
  return equationResource("general");
}

}  // namespace lobewright
