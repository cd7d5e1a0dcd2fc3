/*
 * Drives the movement-type windows in tests through keystrokes and scripted answers. SetUp points
 * the default database name at the session's database and rewrites the general parameters before
 * it builds the data module; TearDown puts the hook and the name back before the base session
 * ends. Two scripts answer what the windows open: Modal acts on a modal form, Dialogos on the
 * message boxes. A test that needs the main window makes its frame after SetUp and closes it
 * before TearDown.
 */
#pragma once
// Company 1 with the type-code mask "#.#.##", its movement-type data module, scripted
// dialogs, and typing helpers for the movement-type windows.
#include "MDParametros.h"
#include "MDRegistroTipoMov.h"
#include "MDdTipoMov.h"
#include "MDvTmv.h"
#include "Main.h"
#include "QXSFormRegistry.h"
#include "MDRegistroCalculo.h"
#include "MDdmTipoMov.h"
#include "QXSMDI.h"
#include "TipoMovimentoFixture.h"
#include "UiScript.h"
#include "db/TField.h"
#include "ui/Forms.h"
#include <QtCore/QCoreApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>
#include <memory>

class TipoMovForm : public TipoMovimentoSession {
protected:
  // A main window with its MDI area and the movements menu, the type list and form registered
  // as the main window registers them.
  static TForm* CriaFrameTiposMovimento()
  {
    auto* frame = new TForm;
    frame->SetName(QStringLiteral("fMain"));
    auto* area = new QMdiArea(frame);
    (new QVBoxLayout(frame))->addWidget(area);
    frame->SetMdiArea(area);
    auto* mov = new QMenu(frame);
    mov->menuAction()->setObjectName(QStringLiteral("mnuMovimentos"));
    mov->menuAction()->setParent(frame);
    // These actions belong to the menu, itself a child of the frame, so findChild on the frame
    // reaches them by object name.
    for (const char* b : {"btnMovCompras", "btnMovVendas", "btnMovTransf"})
      mov->addAction(QString::fromLatin1(b))->setObjectName(QString::fromLatin1(b));
    frame->resize(1366, 768);
    frame->Show();
    Application->SetMainForm(frame);
    RegistraTiposMovimento();
    FormRegistry->RegisterPair(fvTipoMov, fdTipoMov);
    return frame;
  }
  // Closes the type list, unregisters it and frees the main window made above.
  static void FechaFrameTiposMovimento(TForm* Frame)
  {
    if (fvTipoMov)
      fvTipoMov->Close();
    // Pending deleteLater calls run now, while the frame still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    UnregisterMenuTarget(QStringLiteral("TfvTipoMov"));
    UnregisterFormPair(QStringLiteral("TfvTipoMov"));
    // Cleared before the delete, so that Application keeps no pointer to a freed frame.
    Application->SetMainForm(nullptr);
    delete Frame;
  }
  void SetUp() override
  {
    TipoMovimentoSession::SetUp();
    qxui::App();
    FNomeBanco = DefaultDatabaseName;
    DefaultDatabaseName = Main->DatabaseName;
    Exec(QStringLiteral("DELETE FROM zPAR"));
    Exec(
        QStringLiteral("INSERT INTO zPAR (CODCOLIGADA, MASCCODTIPOMOV, NUMDECVALORES, NUMDECTRIBUTOS) "
                       "VALUES (1, '#.#.##', 2, 2)"));
    // Comes after the zPAR insert and before the module is built, so that both start from the new
    // mask.
    LimpaParametrosGerais();
    RegistraCalculoMovimento();
    Dialogos = std::make_unique<qxui::Script>();
    Dm = std::make_unique<TdmTipoMov>();
    FHook = SetModalFormHook([this](TForm* F) {
      if (Modal) {
        Modal(F);
        // A step serves one form: the next modal form needs Modal set again, or it counts as a
        // failure.
        Modal = nullptr;
      } else {
        ADD_FAILURE() << "janela modal sem passo: " << F->Caption().toStdString();
      }
      // A result the step already set is kept; a form left without one, unexpected forms included,
      // ends as cancelled.
      if (F->ModalResult() == mrNone)
        F->SetModalResult(mrCancel);
    });
  }
  void TearDown() override
  {
    // The hook captures this fixture, so it goes first.
    SetModalFormHook(FHook);
    // Forms awaiting deletion go while the data module they use is still alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Dm.reset();
    Dialogos.reset();
    DefaultDatabaseName = FNomeBanco;
    TipoMovimentoSession::TearDown();
  }
  // The groups 1, 1.2, 2, 2.2 and the types 1.2.01 and 2.2.01 with a row in every table.
  void TiposBasicos()
  {
    // With the two types below these five groups make seven TTMV rows, the count the list tests
    // start from.
    for (const char* c : {"1", "1.1", "1.2", "2", "2.2"})
      InsereTipo(1, QString::fromLatin1(c), {{QStringLiteral("NOME"), QStringLiteral("Grupo ") + c}});
    // GERAMOVPED is filled so that a copy shows whether it kept or cleared the value.
    InsereTipo(1, QStringLiteral("1.2.01"),
               {{QStringLiteral("NOME"), QStringLiteral("Compra de blocos")}, {QStringLiteral("GERAMOVPED"), 1}});
    InsereTipo(1, QStringLiteral("2.2.01"), {{QStringLiteral("NOME"), QStringLiteral("Venda de chapas")}});
    // Only 1.2.01 gets companion rows: one per table, but two in TTRBTMV, kinds M and I.
    const char* const linhas[] = {
        "INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '1.2.01', '1', 1)",
        "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB) VALUES (1, '1.2.01', "
        "'M', 1, 'ICMS')",
        "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB) VALUES (1, '1.2.01', "
        "'I', 1, 'IPI')",
        "INSERT INTO TSTATUSLOTEPRDTMV (CODCOLIGADA, IDSTATUS, CODTMV) VALUES (1, 4, '1.2.01')",
        "INSERT INTO TTMVFATURAMENTO (CODCOLIGADA, CODTMV, CODTMVFAT) VALUES (1, '1.2.01', '2.2.01')",
        "INSERT INTO TTMVTIPODOC (CODCOLIGADA, CODTMV, CODTDO) VALUES (1, '1.2.01', 'NF')",
        "INSERT INTO TUSRTMV (CODCOLIGADA, CODTMV, CODUSUARIO) VALUES (1, '1.2.01', 'ANA')",
    };
    for (const char* l : linhas)
      Exec(QString::fromLatin1(l));
  }
  int Conta(const char* Tabela, const QString& CodTmv)
  {
    // A table name cannot be a bound parameter, so it is put into the text; the code is bound.
    return OpenSQLQueryDB(Db,
                          QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODCOLIGADA = 1 AND CODTMV = :1")
                              .arg(QLatin1String(Tabela)),
                          {CodTmv})
        ->Fields(0)
        ->AsInteger();
  }
  QVariant Valor(const QString& Sql, const QVariantList& Valores = {})
  {
    auto q = OpenSQLQueryDB(Db, Sql, Valores);
    // No row also gives a null QVariant, so a test for NULL must know that the row exists.
    return q->Eof() ? QVariant() : q->Fields(0)->Value();
  }
  // Types a text into a control that had its text erased, then leaves it with Tab.
  static void Digita(QWidget* Controle, const QString& Texto, bool Sai = true)
  {
    QWidget* janela = Controle->window();
    // Key and focus handling depend on the active window.
    if (!janela->isActiveWindow()) {
      janela->activateWindow();
      QApplication::setActiveWindow(janela);
    }
    Controle->setFocus(Qt::MouseFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(Controle)) {
      // With an empty Texto, keyClicks types nothing, so Delete must erase the selection.
      e->selectAll();  // what the field shows is typed over
      if (Texto.isEmpty())
        QTest::keyClick(Controle, Qt::Key_Delete);
    }
    QTest::keyClicks(Controle, Texto);
    // Leaving the field triggers its exit handling; pass false to stay in it.
    if (Sai)
      QTest::keyClick(Controle, Qt::Key_Tab);
  }

  // A code typed as a user does: the edit puts the separators in by itself.
  static void DigitaCodigo(QWidget* Controle, const QString& Codigo)
  {
    // "1.2.01" is typed as "1201" and must read "1.2.01" afterwards.
    Digita(Controle, QString(Codigo).remove(u'.'));
    // An empty field passes, since a refused code may be cleared by the form.
    if (auto* e = qobject_cast<QLineEdit*>(Controle); e && e->text() != Codigo && !e->text().isEmpty())
      ADD_FAILURE() << "digitado " << e->text().toStdString() << " em vez de " << Codigo.toStdString();
  }

  std::unique_ptr<qxui::Script> Dialogos;
  std::unique_ptr<TdmTipoMov> Dm;
  std::function<void(TForm*)> Modal;
  TModalFormHook FHook;
  QString FNomeBanco;
};
