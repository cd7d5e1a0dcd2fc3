/*
 * Gives tests a movement module opened over sale type 2.2.01, with helpers that append rows to its
 * datasets, store a complete sale and look for rows left behind by a movement. Setup prepares the
 * database rows first, then the registrations, then the module; teardown destroys the module
 * before it restores the state around it. The row helpers work on whatever header is current in
 * the module, so a header must be inserted or opened before they are called. Nothing they append
 * is saved until the module's own save runs, as it does at the end of VendaGravada.
 */
#pragma once
#include "InvalidaMov.h"
#include "MDArmazenaMovimento.h"
#include "MDClasses.h"
#include "MDMovimentoServ.h"
#include "MDRequisicoesMovimento.h"
#include "MDmMovimento.h"
#include "MovServiceFixture.h"
#include "QXSApplication.h"
#include "QXSInterop.h"
#include "ReferenciaFixture.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/StoredProcRegistry.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "interop/HostedObjects.h"
#include "ui/Dialogs.h"
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

// A movement data module over a sale type with every right, products, pieces, and
// a working folder for the result files; the store and the deletion are registered.
class ModuloMovimentoSession : public MovServiceSession {
protected:
  // The type, its rights and its series are stored before the module is built, because the module
  // opens over that type at the end of this method.
  void SetUp() override
  {
    MovServiceSession::SetUp();
    // a working day: a new payment falls due on it without asking
    QXSApplication()->SetDataBase(QDate(2024, 6, 11));
    // The current folder belongs to the whole process, so it is kept here for TearDown to put
    // back.
    FPasta = QDir::currentPath();
    ASSERT_TRUE(FTrabalho.isValid());
    QDir::setCurrent(FTrabalho.path());
    Tipo(QStringLiteral("2.2.01"), {{"CODLOC", "01"}});
    TodosDireitos(QStringLiteral("2.2.01"));
    Exec("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.2.01', 'A', 1)");
    // VendaGravada sells exactly these three products, so a change to this list must be matched
    // there.
    for (int p : {10, 11, 12})
      Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD) VALUES (1, :1)", {p});
    Exec(
        "INSERT INTO TFORMAPAGTO (CODCOLIGADA, IDFORMAPAGTO, DESCFORMAPAGTO, TIPOFORMAPAGTO) VALUES (1, 3, "
        "'Dinheiro', 1)");
    RegistraArmazenamentoMovimento();
    RegistraExclusaoMovimento();
    SelecaoMovimentos().Limpa();
    Modulo = std::make_unique<TdmMovimento>();
    // The service receives the type and branch 1 before the movements of the same pair are opened;
    // RecriaModulo keeps the same order.
    Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
    Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1);
  }
  void TearDown() override
  {
    // The module goes first, while the session and its database still exist; the base TearDown
    // comes last for the same reason.
    Modulo.reset();
    SelecaoMovimentos().Limpa();
    CodTmvOrigemFat.clear();
    IdMovFaturado = 0;
    QXSInteropX = nullptr;
    // An empty handler replaces whatever a test registered under this name, so that it does not
    // carry over into the next test.
    RegisterStoredProc(QStringLiteral("SP_ACERTAQTDLOTERECORTE"), {});
    // Handlers are dropped by name, so a test that hosts another form must add its name to this
    // list.
    for (const char* f :
         {"Trivax.Ws.frmMovEC", "Trivax.Ws.frmMovRef", "Trivax.Ws.frmMovExclui", "Trivax.Ws.frmMovFatura"})
      UnregisterHostedHandler(QStringLiteral("Trivax.Ws"), QString::fromLatin1(f));
    // The process leaves the temporary folder before FTrabalho removes it, since some platforms
    // refuse to delete a current folder.
    QDir::setCurrent(FPasta);
    MovServiceSession::TearDown();
  }

  // The module made again over the type as it is stored now.
  void RecriaModulo(const QString& CodTmv = QStringLiteral("2.2.01"))
  {
    // The old module is destroyed before the caches are cleared, and the new one is built only
    // afterwards, so it reads the type's stored columns and not cached ones.
    Modulo.reset();
    LimpaCachesModulo();
    Modulo = std::make_unique<TdmMovimento>();
    Modulo->Servico()->DefineTipoMovimento(CodTmv, 1);
    Modulo->AbreMovimentos(CodTmv, 1);
  }

  TField* Cab(const char* Nome) const { return Modulo->TMov()->FieldByName(QLatin1String(Nome)); }
  TField* Item(const char* Nome) const { return Modulo->TItmMov()->FieldByName(QLatin1String(Nome)); }
  TDataSet* Ds(const char* Nome) const { return Modulo->DataSetPorNome(QLatin1String(Nome)); }
  int Conta(const QString& Sql, const QVariantList& Valores = {})
  {
    return ExecSQLValorDB(Db, Sql, Valores, 0).toInt();
  }

  void NovoItem(int IdPrd, double Quantidade, double Preco)
  {
    Modulo->TItmMov()->Append();
    Item("IDPRD")->SetAsInteger(IdPrd);
    Item("QUANTIDADE")->SetAsFloat(Quantidade);
    Item("PRECOUNITARIO")->SetAsFloat(Preco);
    Modulo->TItmMov()->Post();
  }
  void NovoLote(int Seq, int IdLote, double Quantidade)
  {
    // The batch takes its IDMOV from the current header, while Seq must be the NSEQITMMOV of an
    // item already in the movement.
    TDataSet* lotes = Ds("TItmLotePrd");
    lotes->Append();
    lotes->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
    lotes->FieldByName(QStringLiteral("IDMOV"))->SetValue(Cab("IDMOV")->Value());
    lotes->FieldByName(QStringLiteral("NSEQITMMOV"))->SetAsInteger(Seq);
    lotes->FieldByName(QStringLiteral("IDLOTE"))->SetAsInteger(IdLote);
    lotes->FieldByName(QStringLiteral("QUANTIDADE2"))->SetAsFloat(Quantidade);
    lotes->Post();
  }
  void NovaCaixa(int Seq, int IdLote, const QString& Caixa)
  {
    // Quantity 2 and total 3.5 are fixed, so boxes differ only in item, batch and number.
    TDataSet* caixas = Modulo->qCaixaLote();
    caixas->Append();
    caixas->FieldByName(QStringLiteral("NSEQITMMOV"))->SetAsInteger(Seq);
    caixas->FieldByName(QStringLiteral("IDLOTE"))->SetAsInteger(IdLote);
    caixas->FieldByName(QStringLiteral("NUMBOX"))->SetAsString(Caixa);
    caixas->FieldByName(QStringLiteral("QUANTIDADE"))->SetAsInteger(2);
    caixas->FieldByName(QStringLiteral("TOTAL"))->SetAsFloat(3.5);
    caixas->Post();
  }

  // A sale stored through the store: three items, a tax, a history, a payment, a
  // complement, two batches and their boxes, whose pieces it marks.
  int VendaGravada(int Lote)
  {
    // The pieces must exist before the sale is saved; they share IDLOTE and NUMBOX with the two
    // boxes appended below.
    Exec("INSERT INTO ZLOTEPRDAUX (CODCOLIGADA, IDLOTE, QUANTIDADE, NUMBOX) VALUES (1, :1, 1, 'CX1')", {Lote});
    Exec("INSERT INTO ZLOTEPRDAUX (CODCOLIGADA, IDLOTE, QUANTIDADE, NUMBOX) VALUES (1, :1, 1, 'CX2')", {Lote});
    Modulo->TMov()->Insert();
    Cab("NUMEROMOV")->SetAsString(QStringLiteral("000123"));
    Cab("CODCFO")->SetAsString(QStringLiteral("C001"));
    Cab("CODCOLCFO")->SetAsInteger(1);
    // The items are worth 20, 150.375 and 21, which add up to 191.375; the middle one brings in
    // fractions of a cent.
    NovoItem(10, 2, 10);
    NovoItem(11, 1.5, 100.25);
    NovoItem(12, 3, 7);
    TDataSet* trb = Ds("TTrbMov");
    trb->Append();
    trb->FieldByName(QStringLiteral("CODTRB"))->SetAsString(QStringLiteral("ICMS"));
    trb->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(22.5);
    trb->Post();
    // The history is edited, not appended: the code counts on a row being there once the header is
    // inserted.
    Modulo->cdsHSTMOV()->First();
    Modulo->cdsHSTMOV()->Edit();
    Modulo->cdsHSTMOV()->FieldByName(QStringLiteral("HISTORICO"))->SetAsString(QStringLiteral("Venda"));
    Modulo->cdsHSTMOV()->Post();
    TDataSet* pg = Ds("TPagamento");
    pg->Append();
    pg->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
    // The payment number follows the batch, so Lote 50 gives 950 and sales with different batches
    // get different payments.
    pg->FieldByName(QStringLiteral("IDSEQPAGTO"))->SetAsInteger(900 + Lote);
    pg->FieldByName(QStringLiteral("IDFORMAPAGTO"))->SetAsInteger(3);
    pg->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(10);
    pg->Post();
    TDataSet* mc = Ds("TMovCompl");
    mc->Append();
    mc->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
    mc->FieldByName(QStringLiteral("IDMOV"))->SetValue(Cab("IDMOV")->Value());
    mc->Post();
    // Items 1 and 3 get a batch and item 2 gets none. Batch Lote + 1 is used as well, so two sales
    // in one test need values at least two apart: 50 takes 50 and 51.
    NovoLote(1, Lote, 1.25);
    NovoLote(3, Lote + 1, 2);
    NovaCaixa(1, Lote, QStringLiteral("CX1"));
    NovaCaixa(1, Lote, QStringLiteral("CX2"));
    Modulo->Salvar();
    return Modulo->IdMovGravado();
  }

  // Every table of the database.
  QStringList Tabelas()
  {
    // Each database lists its tables in its own catalogue. Names are put in upper case below
    // because PostgreSQL folds unquoted names to lower case.
    const QString sql = IsPostgreSQL() ? QStringLiteral(
                                             "SELECT table_name FROM information_schema.tables WHERE "
                                             "table_schema = current_schema() AND table_type = 'BASE TABLE'")
                                       : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'");
    QStringList out;
    for (const QVariantList& l : qxtest::SelectAll(*Db, sql))
      out << l.value(0).toString().toUpper();
    return out;
  }

  // The rows of every table that name the movement (IDMOV and relation columns).
  int LinhasDoMovimento(int IdMov)
  {
    int n = 0;
    for (const QString& t : Tabelas()) {
      // The false condition fetches no rows; the query is opened only to learn which columns the
      // table has.
      std::unique_ptr<TQXSQuery> q = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(t), {});
      for (const char* c : {"IDMOV", "IDMOVORIGEM", "IDMOVDESTINO"})
        if (q->FindField(QLatin1String(c))) {
          // The count goes by movement number alone, without the company. A row that names the
          // movement as both origin and destination counts twice.
          const int linhas =
              Conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :1").arg(t, QLatin1String(c)), {IdMov});
          // This is also an assertion: call it only where the movement should have left nothing. A
          // failure names the table and column, and the search goes on.
          EXPECT_EQ(linhas, 0) << qPrintable(t) << '.' << c;
          n += linhas;
        }
    }
    return n;
  }

  std::unique_ptr<TdmMovimento> Modulo;

private:
  QString FPasta;
  QTemporaryDir FTrabalho;
};
