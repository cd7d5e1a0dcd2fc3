/*
 * Builds a desktop on top of the movement-type session, in which security windows can be opened,
 * driven and torn down within one test. SetUp seeds users and types, then creates the dialog
 * script, the data module and the main window with its MDI area. TearDown frees the windows first
 * and the data module after them, so closing routines still find it alive. In between, Direitos
 * writes rights rows and Linhas reads query results back as text.
 */
#pragma once
#include "TipoMovimentoFixture.h"
#include "MDRegistro.h"
#include "PLmSecurity.h"
#include "QXSMDI.h"
#include "UiScript.h"
#include "ui/Forms.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QVBoxLayout>
#include <memory>

// The supervisor ANA logged in on company 1 with the users BETO and CAIO, movement types
// in two groups, the security data module, the module's user and profile windows
// registered and a main window for them; dialogs answered by script.
class SegurancaModuloSession : public TipoMovimentoSession {
protected:
  void SetUp() override
  {
    TipoMovimentoSession::SetUp();
    Main->DatabaseName = QStringLiteral("ZOVIZER");
    UsuarioAtual.Supervisor = true;
    for (const char* u : {"BETO", "CAIO"})
      Exec(QStringLiteral("INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, CONFIRMABTNOK) "
                          "VALUES (:1, :2, 1, :3, 0)"),
           {QString::fromLatin1(u), QString::fromLatin1(u).toLower(), QDateTime(QDate(2024, 1, 2), QTime(8, 0))});
    const char* const tipos[][2] = {
        {"1", "Entradas"}, {"1.1", "Compras"}, {"1.1.01", "Compra de blocos"}, {"1.1.02", "Compra de insumos"},
        {"2", "Saídas"},   {"2.1", "Vendas"},  {"2.1.01", "Venda de chapas"}};
    // The names go through fromUtf8 because "Saídas" is not ASCII; fromLatin1 would turn its
    // accented letter into two characters.
    for (const auto& t : tipos)
      Exec(QStringLiteral("INSERT INTO TTMV (CODCOLIGADA, CODTMV, NOME) VALUES (1, :1, :2)"),
           {QString::fromLatin1(t[0]), QString::fromUtf8(t[1])});
    Dialogs = std::make_unique<qxui::Script>();
    Seguranca = std::make_unique<TdmSecurity>();
    RegistraSegurancaModulo();
    Janela = new TForm;
    Janela->SetName(QStringLiteral("fMain"));
    auto* area = new QMdiArea(Janela);
    (new QVBoxLayout(Janela))->addWidget(area);
    Janela->SetMdiArea(area);
    Janela->resize(1366, 768);
    Janela->Show();
    Application->SetMainForm(Janela);
    // An empty hook is installed for the test; the value returned here is what TearDown puts back.
    FHook = SetModalFormHook({});
  }
  void TearDown() override
  {
    SetModalFormHook(FHook);
    QList<QPointer<TForm>> formas;
    for (TForm* f : Janela->findChildren<TForm*>())
      formas << f;
    // as the program frees them: their closing routines run
    for (const QPointer<TForm>& f : formas)
      if (f)
        f->deleteLater();
    // deleteLater only posts the deletion. Sending the DeferredDelete events here destroys the
    // forms now, before the main window and the data module go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Application->SetMainForm(nullptr);
    delete Janela;
    QCoreApplication::processEvents();
    UnregisterMenuTarget(QStringLiteral("TfvUserMD"));
    UnregisterMenuTarget(QStringLiteral("TfvPerfilMD"));
    // A test may leave a record half edited; the edit is dropped before the module that is reset
    // next.
    for (TDataSet* d : {static_cast<TDataSet*>(dmSecurity->Usuario), static_cast<TDataSet*>(dmSecurity->Perfil)})
      if (d->State() == dsEdit || d->State() == dsInsert)
        d->Cancel();
    Seguranca.reset();
    Dialogs.reset();
    TipoMovimentoSession::TearDown();
  }
  // The rows of the statement, one text each: the columns joined by "|".
  QStringList Linhas(const QString& SQL, const QVariantList& Valores = {})
  {
    QStringList out;
    ForEachSQLRecordDB(Db, SQL, Valores, [&](TDataSet* D) {
      QStringList c;
      for (int i = 0; i < D->FieldCount(); ++i)
        c << D->Fields(i)->AsString();
      out << c.join(u'|');
    });
    return out;
  }
  // A rights row: the key and the rights given as "COLUNA=valor,...".
  void Direitos(const char* Usuario, const char* Tipo, const QString& Valores)
  {
    // The key columns come first, so "A=1,B=0" gives five columns and the markers :1 to :5. Column
    // names are spliced into the statement while values are bound as integers, and text that is no
    // number becomes 0. Empty Valores inserts the key alone.
    QStringList colunas{QStringLiteral("CODCOLIGADA"), QStringLiteral("CODUSUARIO"), QStringLiteral("CODTMV")};
    QVariantList v{1, QString::fromLatin1(Usuario), QString::fromLatin1(Tipo)};
    for (const QString& par : Valores.split(u',', Qt::SkipEmptyParts)) {
      colunas << par.section(u'=', 0, 0);
      v << par.section(u'=', 1).toInt();
    }
    QStringList marcas;
    for (int i = 1; i <= colunas.size(); ++i)
      marcas << QStringLiteral(":%1").arg(i);
    Exec(QStringLiteral("INSERT INTO TUSRTMV (%1) VALUES (%2)").arg(colunas.join(u','), marcas.join(u',')), v);
  }

  // Declared before Seguranca so that it is also destroyed after it, the order TearDown follows.
  std::unique_ptr<qxui::Script> Dialogs;
  std::unique_ptr<TdmSecurity> Seguranca;
  TForm* Janela = nullptr;
  TModalFormHook FHook;
};
