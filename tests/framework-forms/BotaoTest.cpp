#include "QXSBotao.h"
#include "QXSControls.h"
#include "UiScript.h"
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct TEstiloDeVolta {
  QString Nome = QApplication::style()->name();
  ~TEstiloDeVolta() { QApplication::setStyle(QStyleFactory::create(Nome)); }
};

QIcon Icone(QColor Cor)
{
  QPixmap p(16, 16);
  p.fill(Cor);
  return QIcon(p);
}

QFont Fonte(int Pontos, bool Negrito)
{
  QFont f = QApplication::font();
  f.setPointSize(Pontos);
  f.setBold(Negrito);
  return f;
}

// How a button of the case is set up, for the system's button and a plain one alike.
struct TCaso {
  const char* Nome;
  std::function<void(QPushButton&)> Prepara;
};

}  // namespace

// Each case, on two system buttons and a plain one beside them: both system buttons give the
// plain button's size and look the same, the second measures nothing, and a button changed
// afterwards (text, font, icon, icon size, flat, default) gives the plain button's size again,
// under the program's style and under Fusion.
TEST(Botao, KeptSizesEqualTheBaseButtonsAndFollowTheirChanges)
{
  qxui::App();
  const TEstiloDeVolta volta;
  const QIcon azul = Icone(Qt::blue), verde = Icone(Qt::green);
  const std::vector<TCaso> casos = {
      {"text", [](QPushButton& B) { B.setText(QStringLiteral("Faturamento")); }},
      {"accented text", [](QPushButton& B) { B.setText(QStringLiteral("Seleção de Endereços")); }},
      {"mnemonic", [](QPushButton& B) { B.setText(QStringLiteral("&Contabilização")); }},
      {"escaped ampersand", [](QPushButton& B) { B.setText(QStringLiteral("A && B")); }},
      {"short text", [](QPushButton& B) { B.setText(QStringLiteral("...")); }},
      {"long text", [](QPushButton& B) { B.setText(QStringLiteral("Copiar Histórico de outro Movimento")); }},
      {"empty text", [](QPushButton& B) { B.setText(QString()); }},
      {"bold font",
       [](QPushButton& B) {
         B.setText(QStringLiteral("Mensagens"));
         B.setFont(Fonte(9, true));
       }},
      {"large font",
       [](QPushButton& B) {
         B.setText(QStringLiteral("Mensagens"));
         B.setFont(Fonte(16, false));
       }},
      {"icon and text",
       [azul](QPushButton& B) {
         B.setText(QStringLiteral("Novo"));
         B.setIcon(azul);
       }},
      {"icon only", [azul](QPushButton& B) { B.setIcon(azul); }},
      {"large icon",
       [azul](QPushButton& B) {
         B.setIcon(azul);
         B.setIconSize(QSize(32, 32));
       }},
      {"flat",
       [](QPushButton& B) {
         B.setText(QStringLiteral("Editar"));
         B.setFlat(true);
       }},
      {"default",
       [](QPushButton& B) {
         B.setText(QStringLiteral("Editar"));
         B.setAutoDefault(true);
         B.setDefault(true);
       }},
      {"menu",
       [](QPushButton& B) {
         B.setText(QStringLiteral("Excluir"));
         B.setMenu(new QMenu(&B));
       }},
      {"right to left",
       [](QPushButton& B) {
         B.setText(QStringLiteral("Histórico"));
         B.setLayoutDirection(Qt::RightToLeft);
       }},
  };
  for (const bool programa : {true, false}) {
    SCOPED_TRACE(programa ? "program style" : "Fusion");
    if (programa)
      InstalaEstiloPrograma();
    else
      QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const TCaso& c : casos) {
      SCOPED_TRACE(c.Nome);
      QWidget pai;
      QPushButton plano(&pai);
      TQXSPushButton primeiro(&pai), segundo(&pai);
      for (QPushButton* b : {static_cast<QPushButton*>(&plano), static_cast<QPushButton*>(&primeiro)})
        c.Prepara(*b);
      EXPECT_EQ(primeiro.sizeHint(), plano.sizeHint());
      const int medidos = TQXSPushButton::TamanhosMedidos();
      c.Prepara(segundo);
      EXPECT_EQ(segundo.sizeHint(), plano.sizeHint());
      EXPECT_EQ(segundo.minimumSizeHint(), plano.minimumSizeHint());
      EXPECT_EQ(TQXSPushButton::TamanhosMedidos(), medidos);
      for (QPushButton* b : {static_cast<QPushButton*>(&plano), static_cast<QPushButton*>(&segundo)})
        b->resize(b->sizeHint());
      EXPECT_EQ(segundo.grab().toImage(), plano.grab().toImage());
      const std::vector<std::function<void(QPushButton&)>> mudancas = {
          [](QPushButton& B) { B.setText(B.text() + QStringLiteral(" Itens")); },
          [](QPushButton& B) { B.setFont(Fonte(20, true)); },
          [verde](QPushButton& B) { B.setIcon(verde); },
          [](QPushButton& B) { B.setIconSize(QSize(48, 48)); },
          [](QPushButton& B) { B.setFlat(!B.isFlat()); },
          [](QPushButton& B) { B.setAutoDefault(!B.autoDefault()); },
          [](QPushButton& B) { B.setIcon(QIcon()); },
          [](QPushButton& B) { B.setText(QString()); },
      };
      for (size_t m = 0; m < mudancas.size(); ++m) {
        mudancas[m](plano);
        mudancas[m](segundo);
        EXPECT_EQ(segundo.sizeHint(), plano.sizeHint()) << "change " << m;
      }
    }
  }
}

// Tool buttons of each kind, as the push buttons: the kept sizes equal a plain tool button's,
// before and after a change of text, font, icon, button style or popup mode.
TEST(Botao, KeptToolButtonSizesEqualTheBaseButtons)
{
  qxui::App();
  const TEstiloDeVolta volta;
  InstalaEstiloPrograma();
  const QIcon azul = Icone(Qt::blue);
  using TPrepara = std::function<void(QToolButton&)>;
  const std::vector<std::pair<const char*, TPrepara>> casos = {
      {"text", [](QToolButton& B) { B.setText(QStringLiteral("Procurar")); }},
      {"auto raise",
       [](QToolButton& B) {
         B.setText(QStringLiteral("Anterior"));
         B.setAutoRaise(true);
       }},
      {"mnemonic", [](QToolButton& B) { B.setText(QStringLiteral("&Próximo")); }},
      {"empty", [](QToolButton&) {}},
      {"icon", [azul](QToolButton& B) { B.setIcon(azul); }},
      {"text beside icon",
       [azul](QToolButton& B) {
         B.setIcon(azul);
         B.setText(QStringLiteral("Último"));
         B.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
       }},
      {"text under icon",
       [azul](QToolButton& B) {
         B.setIcon(azul);
         B.setText(QStringLiteral("Último"));
         B.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
       }},
      {"arrow", [](QToolButton& B) { B.setArrowType(Qt::DownArrow); }},
      {"menu button",
       [](QToolButton& B) {
         B.setText(QStringLiteral("Visão"));
         B.setMenu(new QMenu(&B));
         B.setPopupMode(QToolButton::MenuButtonPopup);
       }},
  };
  const std::vector<TPrepara> mudancas = {
      [](QToolButton& B) { B.setText(B.text() + QStringLiteral(" Registro")); },
      [](QToolButton& B) { B.setFont(Fonte(18, true)); },
      [azul](QToolButton& B) { B.setIcon(azul); },
      [](QToolButton& B) { B.setToolButtonStyle(Qt::ToolButtonTextOnly); },
      [](QToolButton& B) { B.setPopupMode(QToolButton::InstantPopup); },
  };
  for (const auto& [nome, prepara] : casos) {
    SCOPED_TRACE(nome);
    QWidget pai;
    QToolButton plano(&pai);
    TQXSToolButton primeiro(&pai), segundo(&pai);
    prepara(plano);
    prepara(primeiro);
    EXPECT_EQ(primeiro.sizeHint(), plano.sizeHint());
    const int medidos = TQXSPushButton::TamanhosMedidos();
    prepara(segundo);
    EXPECT_EQ(segundo.sizeHint(), plano.sizeHint());
    EXPECT_EQ(TQXSPushButton::TamanhosMedidos(), medidos);
    for (size_t m = 0; m < mudancas.size(); ++m) {
      mudancas[m](plano);
      mudancas[m](segundo);
      EXPECT_EQ(segundo.sizeHint(), plano.sizeHint()) << "change " << m;
    }
  }
}

// A button in a dialog's button box, or under a style sheet, gives the base button's size.
TEST(Botao, ButtonBoxAndStyleSheetButtonsGiveTheBaseSize)
{
  qxui::App();
  const TEstiloDeVolta volta;
  InstalaEstiloPrograma();
  QDialogButtonBox caixa;
  QPushButton plano(QStringLiteral("Gravar"));
  caixa.addButton(&plano, QDialogButtonBox::AcceptRole);
  auto* sistema = new TQXSPushButton(QStringLiteral("Gravar"));
  caixa.addButton(sistema, QDialogButtonBox::RejectRole);
  EXPECT_EQ(sistema->sizeHint(), plano.sizeHint());
  QWidget pai;
  pai.setStyleSheet(QStringLiteral("QPushButton { padding: 9px 20px; }"));
  QPushButton folha(QStringLiteral("Gravar"), &pai);
  TQXSPushButton folha2(QStringLiteral("Gravar"), &pai);
  EXPECT_EQ(folha2.sizeHint(), folha.sizeHint());
}
