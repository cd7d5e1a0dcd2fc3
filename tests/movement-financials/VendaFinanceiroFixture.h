/*
 * Fills the test database with the rows a sale needs to generate its financial entries, then gives
 * tests compact text views of what was generated. SetUp runs the base fixture first, writes the
 * rows, clears the module's caches, and last changes the shared financial parameters, which
 * TearDown puts back. Form and Fecha find and close the movement's form, while Lancamentos and
 * Marcas read one movement back from FLAN and TMOV.
 */
#pragma once
// A sale type, "2.2.01", that generates three receivables of 300 from condition "003" over a
// total formula of 900 for customer C001, in the program logged in on company 1.
#include "TabelasAusentes.h"
#include "MovimentoMenuFixture.h"
#include "LookupTyping.h"
#include "MDDFatPed.h"
#include "MDdMovimento.h"
#include "MDvLanctosAbertos.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "db/TField.h"
#include <QtWidgets/QRadioButton>

namespace {

// The unnamed namespace gives each source file that includes this header its own separate class. A
// derived fixture that overrides SetUp has to call this one before it relies on the rows.
class VendaFinanceiro : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    // Column and value pairs without a table, which Tipo looks up. Codes used here, such as TOT,
    // DUP, NF and CX1, need matching rows, inserted further down.
    const QList<QPair<const char*, QVariant>> tipo{{"TIPODESTIN", "C"},
                                                   {"EDICAOCONDPGTO", "E"},
                                                   {"EDICAOSERIE", "E"},
                                                   {"EDICAONUMEROMOV", "E"},
                                                   {"EDICAOLOCALESTOQUE", "E"},
                                                   {"FATURA", 1},
                                                   {"FATURAMANUTENCAO", 1},
                                                   {"TIPODOCGERADO", "O"},
                                                   {"CODTDOLANDUP", "DUP"},
                                                   {"CODTDOLANNF", "NF"},
                                                   {"BUSCARTIPODOCDUPEM", "T"},
                                                   {"NUMERACAOLAN", "F"},
                                                   {"PAGOURECLAN", 1},
                                                   {"DATABASEVENCLAN", "E"},
                                                   {"DATAEMISSAOLAN", "E"},
                                                   {"CODFRMRATEIOLAN", "TOT"},
                                                   {"HISTORICOLAN", "[NUM] - [NOM]"},
                                                   {"EDITARFORMAPAGAMENTO", 0},
                                                   {"CODCOLCXA", 1},
                                                   {"CODCXALAN", "CX1"}};
    for (const auto& c : tipo)
      Tipo(QString::fromLatin1(c.first), c.second);
    // Names its table outright, whereas Tipo would stop at the first of its three tables that
    // lists the column.
    Exec(QStringLiteral("UPDATE TITMTMV SET EDICAODATAEMISSAO = 'E' WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
    // There is no filter on user or type, so every TUSRTMV row of company 1 gets the three rights.
    Exec(QStringLiteral("UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1"));
    Exec(QStringLiteral("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.2.01', 'A', 1)"));
    Exec(
        QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO, PESSOAFISOUJUR) "
                       "VALUES (1, 'C001', 'Marmoraria Sul Ltda', 'Marmoraria Sul', 1, 1, 'J')"));
    // A database that already has R$ keeps its own row, including its number of decimal places.
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GMOEDA WHERE SIMBOLO = 'R$'"), {}))
      Exec(QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)"));
    Exec(QStringLiteral("INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA) VALUES (1, 'CX1', 'Caixa', 1)"));
    for (const char* tdo : {"DUP", "NF"})
      ExecV(QStringLiteral("INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, TIPOSEQ, SEPARADORSEQ) VALUES (1, :1, 3, "
                           "'N', '-')"),
            {QString::fromLatin1(tdo)});
    // The text is a constant, so the total does not depend on the movement's items: 900 in three
    // equal parts is 300 each.
    Exec(QStringLiteral(
        "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'TOT', 'Total', '900')"));
    // three instalments 30, 60 and 90 days after the issue
    Exec(QStringLiteral(
        "INSERT INTO TCPG (CODCOLIGADA, CODCPG, NOME, PLANOCOMPRA, PLANOVENDA, ARREDPRIMOUULT, ARREDDEZOUCENT, "
        "VALORPAGAMENTO1, QUANTASVEZES1, PRAZO1, PERIODOEMDIAS1, CONTAGEMDIAS1, TIPO1) VALUES (1, '003', '30/60/90', "
        "'0', '1', 'U', 'N', 100, 3, 30, 30, 'C', '0')"));
    Exec(QStringLiteral("INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01.001', 'Pátio')"));
    GaranteTabelasAusentesLancamento(Db);
    // Has to follow the writes above, or values cached earlier could outlive the rows they came
    // from.
    LimpaCachesDoModulo();
    // document numbers of up to twelve characters
    Exec(QStringLiteral("DELETE FROM FPARAM WHERE CODCOLIGADA = 1 AND ID = 72"));
    // The delete before it leaves this as the only row with ID 72, whether or not there was one
    // already.
    Exec(QStringLiteral("INSERT INTO FPARAM (CODCOLIGADA, ID, INTEIRO) VALUES (1, 72, 12)"));
    // A copy by value, taken before the next line alters the shared object. In the opposite order
    // the copy would hold 12, and TearDown would pass that length on to later tests.
    FParametros = *ParametrosPecuno();
    ParametrosPecuno()->TamNumeroDoc = 12;
  }
  void TearDown() override
  {
    *ParametrosPecuno() = FParametros;
    MovimentoMenu::TearDown();
  }
  TPECXParametros FParametros;

  // The sale type's column, in whichever of its three tables holds it.
  void Tipo(const QString& Coluna, const QVariant& Valor)
  {
    // The first table that lists the column wins, in this order: a column listed for both TTMV and
    // TTMVEXT is changed in TTMV only.
    for (const char* tabela : {"TTMV", "TTMVEXT", "TITMTMV"}) {
      const QString t = QString::fromLatin1(tabela);
      if (!ExisteCampoDB(t, Coluna))
        continue;
      // Table and column names cannot be bound as parameters, so they are put into the text, while
      // the value is bound as :1.
      ExecV(QStringLiteral("UPDATE %1 SET %2 = :1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'").arg(t, Coluna),
            {Valor});
      return;
    }
    // Records a failure without leaving SetUp, so one run names every column that was not found.
    ADD_FAILURE() << "coluna " << Coluna.toStdString();
  }
  // Asks the GCAMPOS table, not the database's own catalogue: a column without a row there counts
  // as absent.
  bool ExisteCampoDB(const QString& Tabela, const QString& Coluna)
  {
    return ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GCAMPOS WHERE TABELA = :1 AND COLUNA = :2"), {Tabela, Coluna});
  }

  // Gives the first movement form among the open subwindows, or null when there is none.
  TfdMDMovimento* Form() const
  {
    for (QMdiSubWindow* s : Frame->MdiClient->subWindowList())
      if (auto* f = qobject_cast<TfdMDMovimento*>(s->widget()))
        return f;
    return nullptr;
  }
  void Fecha(TfdMDMovimento* F)
  {
    F->Close();
    QCoreApplication::processEvents();
    // processEvents alone can leave deferred deletions waiting, so they are delivered here. F must
    // not be used after this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  int Valor(const QString& Sql, const QVariantList& Valores = {})
  {
    return ExecSQLValorDB(Db, Sql, Valores, 0).toInt();
  }
  // "number due-date value status history" of the movement's entries, by number.
  QStringList Lancamentos(int IdMov)
  {
    // A row with value 300, STATUSLAN 0, PAGREC 1 and NFOUDUP 0 has "300 0/1/0" between its date
    // and its history. The history is substituted last, so a percent sign in it is not taken for a
    // marker.
    QStringList r;
    for (const QVariantList& l :
         qxtest::SelectAll(*Db,
                           QStringLiteral("SELECT NUMERODOCUMENTO, DATAVENCIMENTO, VALORORIGINAL, STATUSLAN, PAGREC, "
                                          "NFOUDUP, HISTORICO FROM FLAN WHERE CODCOLIGADA = 1 AND IDMOV = %1 ORDER BY "
                                          "NUMERODOCUMENTO")
                               .arg(IdMov)))
      r << QStringLiteral("%1 %2 %3 %4/%5/%6 %7")
               .arg(l.value(0).toString(), l.value(1).toDateTime().date().toString(QStringLiteral("dd/MM/yyyy")))
               .arg(l.value(2).toDouble())
               .arg(l.value(3).toInt())
               .arg(l.value(4).toInt())
               .arg(l.value(5).toInt())
               .arg(l.value(6).toString());
    return r;
  }
  // The fourth part reads "proprio" when IDMOVLCTPECUNO is the movement's own id, so expected
  // texts need not repeat the id. Another id is shown as it is.
  QString Marcas(int IdMov)
  {
    // With no such movement, value(0) gives an empty list, and the numbers then read 0 and the
    // texts are empty.
    const QVariantList l =
        qxtest::SelectAll(*Db, QStringLiteral("SELECT GEROUFATURA, NUMEROLCTGERADO, NUMEROLCTABERTO, "
                                              "IDMOVLCTPECUNO, FLAGAGRUPADOPECUNO, STATUS FROM TMOV WHERE "
                                              "CODCOLIGADA = 1 AND IDMOV = %1")
                                   .arg(IdMov))
            .value(0);
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(l.value(0).toInt())
        .arg(l.value(1).toInt())
        .arg(l.value(2).toInt())
        .arg(l.value(3).toInt() == IdMov ? QStringLiteral("proprio") : l.value(3).toString())
        .arg(l.value(4).toInt())
        .arg(l.value(5).toString());
  }
};

}  // namespace
