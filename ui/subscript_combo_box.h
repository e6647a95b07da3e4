// A choice list whose texts carry subscripts, as the settings' "θᵢ and θ𝒇" do: Unicode has a
// subscript i but no subscript f, so both are drawn as real subscripts instead of one small
// letter beside a full-size italic f.
#pragma once

#include <QComboBox>

namespace lobewright {

// The text as rich text: escaped, with "ᵢ" and "𝒇" set as the subscripts i and f.
QString subscriptMarkup(const QString& text);

class SubscriptComboBox : public QComboBox {
 public:
  explicit SubscriptComboBox(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace lobewright
