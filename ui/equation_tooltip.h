// The settings window's equation tooltip: a curve's name, the definitions every law shares and the
// curve's own law, typeset (ui/equations.h) and drawn in the theme's text colour, with the remark
// and note beneath. It is a child of the page, placed by the window logic's geometry.
#pragma once

#include <QWidget>

#include <memory>
#include <string>
#include <string_view>

class QSvgRenderer;

namespace lobewright {

class InterfaceContext;

class EquationTooltipView : public QWidget {
  Q_OBJECT

 public:
  EquationTooltipView(InterfaceContext& context, QWidget* parent);
  ~EquationTooltipView() override;

  // The curve shown; the texts and pictures follow the context's language and theme.
  void setCurve(std::string_view code);
  const std::string& curve() const { return code_; }
  // Whether both pictures could be read and drawn.
  bool picturesValid() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void reload();

  InterfaceContext& context_;
  std::string code_;
  std::unique_ptr<QSvgRenderer> general_;
  std::unique_ptr<QSvgRenderer> law_;
};

}  // namespace lobewright
