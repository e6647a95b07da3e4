// The cam data panel of the workspace: follower type, rotation speed and the follower's radii,
// lengths and pressure angle, with a warning line under a radius outside its recommended range.
// It draws camPanelView() of the controller's cam model and forwards edits to the controller.
#pragma once

#include "workspace/cam_data_panel.h"
#include "workspace/dynamics_panel.h"

#include <QLabel>
#include <QWidget>

#include <map>

class QComboBox;
class QGridLayout;
class QLineEdit;

namespace lobewright {

class CamDataField;
class InfoMark;
class InterfaceContext;
class MainController;

class CamDataPanel : public QWidget {
  Q_OBJECT

 public:
  CamDataPanel(MainController& controller, InterfaceContext& context, QWidget* parent = nullptr);

  // Draws the controller's state again; the box being typed in keeps its text.
  void refresh();

  // For tests and the owner's layout.
  QComboBox* followerChoice() const { return follower_; }
  CamDataField* field(CamField field) const;
  QLineEdit* box(CamField field) const;  // editable or read-only
  QLabel* label(CamField field) const;
  QLabel* warningText(CamField field) const;
  InfoMark* warningMark(CamField field) const;
  CamDataField* dynamicsField(DynamicsField field) const { return dynamicsFields_.at(field); }
  QLabel* dynamicsNote() const { return dynamicsNote_; }
  QLabel* dynamicsFigures() const { return dynamicsFigures_; }
  QLabel* dynamicsWarnings() const { return dynamicsWarnings_; }

 private:
  struct Row {
    QLabel* label = nullptr;
    QLineEdit* box = nullptr;
    CamDataField* field = nullptr;  // the box when it is editable
    QWidget* warningLine = nullptr;
    QLabel* warningText = nullptr;
    InfoMark* warningMark = nullptr;
  };

  void addRow(CamField field, bool editable);
  // The dynamics group under the cam data: its boxes, then the figures and warnings as text.
  QLayout* buildDynamicsGroup();
  void refreshDynamics();
  void forward(CamField field, const QString& text);
  void applyThemeColours();

  MainController& controller_;
  InterfaceContext& context_;
  QLabel* title_;
  QLabel* followerLabel_;
  QComboBox* follower_;
  QGridLayout* form_;
  std::map<CamField, Row> rows_;
  QLabel* dynamicsTitle_ = nullptr;
  QGridLayout* dynamicsForm_ = nullptr;
  std::map<DynamicsField, QLabel*> dynamicsLabels_;
  std::map<DynamicsField, CamDataField*> dynamicsFields_;
  QLabel* dynamicsNote_ = nullptr;
  QLabel* dynamicsFigures_ = nullptr;
  QLabel* dynamicsWarnings_ = nullptr;
};

}  // namespace lobewright
