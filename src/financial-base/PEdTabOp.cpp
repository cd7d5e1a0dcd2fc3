/*
 * Copies optional tables 1 to 5 between companies and runs the form that edits one row of them
 * with its debit and credit accounting links. The copy compares the code masks of both companies,
 * then gives each code its own transaction, so a failed code is logged and the next one still
 * runs. The form works on the table's dataset in fdmPcn and leaves link changes pending in
 * Contabil; the row is posted before those are written. A link kind from 200 to 204 selects the
 * table and its column names in both halves.
 */
#include "PEdTabOp.h"
#include "CadastrosShell.h"
#include "MDdContab.h"
#include "PEmPcn.h"
#include "PEmTabOp.h"
#include "QXSControls.h"
#include "ui/Actions.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include "PEuFormatos.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "os/OsInfo.h"
#include <QtCore/QFile>

namespace {

// The names of one optional table; all fixed here, never taken from the user.
struct TabOpNomes {
  int Numero = 0;
  QString Tabela, Contab, Rateio, Chave, Id, DebCred;
};

// Turns a link kind into names that are later put into SQL text with arg(), so the range check
// limits them to five fixed sets. Kind 202 gives Numero 3, FTB3, FTB3CONT, FTB3RAT, CODTB3PCN,
// IDTB3CONT and DEBOUCRED.
TabOpNomes TabOpNomesDoTipo(int Tipo)
{
  if (Tipo < 200 || Tipo > 204)
    throw Exception(QStringLiteral("Tabela opcional %1 desconhecida.").arg(Tipo));
  TabOpNomes n;
  n.Numero = Tipo - 199;
  n.Tabela = QStringLiteral("FTB%1").arg(n.Numero);
  n.Contab = n.Tabela + QStringLiteral("CONT");
  n.Rateio = n.Tabela + QStringLiteral("RAT");
  n.Chave = QStringLiteral("CODTB%1PCN").arg(n.Numero);
  // Table 2 leaves the pattern twice: its link identifier is IDTB2PCNCONT and its debit/credit
  // column is TIPO. The TfdTabOp constructor repeats both cases, so the two places must change
  // together.
  n.Id = n.Numero == 2 ? QStringLiteral("IDTB2PCNCONT") : QStringLiteral("IDTB%1CONT").arg(n.Numero);
  n.DebCred = n.Numero == 2 ? QStringLiteral("TIPO") : QStringLiteral("DEBOUCRED");
  return n;
}

// Columns copied as they stand; company and key are bound apart by the caller. Values and markers
// are matched to this list by position. Table 1 has six columns, table 2 four, the others just the
// first two.
QStringList TabOpColunas(int Numero)
{
  QStringList c{QStringLiteral("DESCRICAO"), QStringLiteral("CAMPOLIVRE")};
  if (Numero == 1)
    c << QStringLiteral("CODDEPARTAMENTO") << QStringLiteral("CODCCUSTO") << QStringLiteral("CODFILIAL")
      << QStringLiteral("DESCONTO");
  if (Numero == 2)
    c << QStringLiteral("EMITERECIBOAD") << QStringLiteral("CADASTRACHEQUE");
  return c;
}

// Company 0 stays shared; any other becomes the target.
QVariant TabOpColigadaConta(const QVariant& Origem, int Para)
{
  // Null must stay null: toInt() would make it 0 and turn an account without a company into a
  // shared one.
  if (Origem.isNull())
    return QVariant();
  // With Para = 3, an origin of 1 or 7 gives 3, while 0 gives 0.
  return Origem.toInt() != 0 ? Para : 0;
}

// A failure of one row: its text for the log.
struct TabOpFalha {
  // The type does not derive from Exception, so handlers for Exception let it pass and this text
  // reaches the log unchanged.
  QString Texto;
};

// Copies one code inside the caller's transaction; raises TabOpFalha with the log text.
void TabOpCopiaCodigo(TDatabase* Db, const TabOpNomes& N, int De, int Para, bool Sobrepoe, const QString& C,
                      const QList<int>& NovosIds)
{
  const QStringList colunas = TabOpColunas(N.Numero);
  // Looked up again although the caller asked before drawing the identifiers; this answer, taken
  // inside the transaction, decides between update and insert.
  const bool existe =
      ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM %1 WHERE CODCOLIGADA = :1 AND %2 = :2").arg(N.Tabela, N.Chave),
                  {Para, C});
  // A row that is to be kept ends here without counting as a failure: neither it nor its links are
  // touched, and the caller commits an empty transaction.
  if (existe && !Sobrepoe)
    return;
  auto origem =
      OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM %1 WHERE CODCOLIGADA = :1 AND %2 = :2").arg(N.Tabela, N.Chave),
                     {De, C});
  QVariantList valores;
  for (const QString& c : colunas)
    valores << origem->FieldByName(c)->Value();
  // An existing row is updated instead of deleted and inserted again, so columns outside
  // TabOpColunas keep the target's own values.
  if (existe) {
    QStringList sets;
    for (int i = 0; i < colunas.size(); ++i)
      sets << QStringLiteral("%1 = :%2").arg(colunas[i]).arg(i + 1);
    // The values take the first markers, company and key the last two. For table 3 the text is
    // UPDATE FTB3 SET DESCRICAO = :1, CAMPOLIVRE = :2 WHERE CODCOLIGADA = :3 AND CODTB3PCN = :4.
    ExecSQLCommandDB(Db,
                     QStringLiteral("UPDATE %1 SET %2 WHERE CODCOLIGADA = :%3 AND %4 = :%5")
                         .arg(N.Tabela, sets.join(QStringLiteral(", ")))
                         .arg(colunas.size() + 1)
                         .arg(N.Chave)
                         .arg(colunas.size() + 2),
                     valores + QVariantList{Para, C});
    // the old links go with their apportionment; the source's rows are never touched
    for (const QString& t : {N.Rateio, N.Contab})
      ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = :1 AND %2 = :2").arg(t, N.Chave),
                       {Para, C});
  } else {
    // Two markers more than there are columns, for company and key: table 2 needs :1 to :6.
    QStringList marcas;
    for (int i = 0; i < colunas.size() + 2; ++i)
      marcas << QStringLiteral(":%1").arg(i + 1);
    // Company and code come first here, the reverse of the UPDATE, so the bound list is joined the
    // other way round too.
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO %1 (CODCOLIGADA, %2, %3) VALUES (%4)")
                         .arg(N.Tabela, N.Chave, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                     QVariantList{Para, C} + valores);
  }

  // Sorting by identifier lets the new identifiers, handed out in the order they were drawn,
  // follow the sequence of the source's links.
  auto links = OpenSQLQueryDB(
      Db,
      QStringLiteral("SELECT * FROM %1 WHERE CODCOLIGADA = :1 AND %2 = :2 ORDER BY %3").arg(N.Contab, N.Chave, N.Id),
      {De, C});
  int i = 0;
  for (links->First(); !links->Eof(); links->Next(), ++i) {
    const int id = links->FieldByName(N.Id)->AsInteger();
    // Links and new identifiers pair by position: if the source has links 40 and 52 and 90 and 91
    // were drawn, 40 becomes 90 and 52 becomes 91.
    const int novo = NovosIds.value(i);
    try {
      ExecSQLCommandDB(Db,
                       QStringLiteral("INSERT INTO %1 (CODCOLIGADA, %2, CODCOLCONTA, %3, PERCENTUAL, CODFILIAL, "
                                      "CODDEPARTAMENTO, CODCCUSTO, CODHISTP, COMPLHISTORICO, %4, CODCONTA, "
                                      "CLASSCONTA) VALUES (:1, :2, :3, :4, :5, :6, :7, :8, :9, :10, :11, :12, :13)")
                           .arg(N.Contab, N.Id, N.DebCred, N.Chave),
                       {Para, novo,
                        TabOpColigadaConta(links->FieldByName(QStringLiteral("CODCOLCONTA"))->Value(), Para),
                        links->FieldByName(N.DebCred)->Value(),
                        links->FieldByName(QStringLiteral("PERCENTUAL"))->Value(),
                        links->FieldByName(QStringLiteral("CODFILIAL"))->Value(),
                        links->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->Value(),
                        links->FieldByName(QStringLiteral("CODCCUSTO"))->Value(),
                        links->FieldByName(QStringLiteral("CODHISTP"))->Value(),
                        links->FieldByName(QStringLiteral("COMPLHISTORICO"))->Value(), C,
                        links->FieldByName(QStringLiteral("CODCONTA"))->Value(),
                        links->FieldByName(QStringLiteral("CLASSCONTA"))->Value()});
    } catch (const Exception& e) {
      // The reference shown is the link's number in the source company, not the new one. Throwing
      // gives up the whole code: the caller rolls back the row and the links already copied.
      throw TabOpFalha{
          QStringLiteral("Não foi possível copiar a contabilização ref. \"%1\" da Tabela Opcional %2 - Código %3\r(%4)")
              .arg(id)
              .arg(N.Numero)
              .arg(C, e.Message())};
    }
    // Read with the old identifier and company De; the rows written below carry novo and Para,
    // which ties them to the new link.
    auto rateios =
        OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM %1 WHERE CODCOLIGADA = :1 AND %2 = :2").arg(N.Rateio, N.Id),
                       {De, id});
    for (rateios->First(); !rateios->Eof(); rateios->Next()) {
      try {
        // The debit/credit mark comes from the link, not from the apportionment row. The two
        // account companies are translated separately, so one can stay shared at 0 while the other
        // moves to Para.
        ExecSQLCommandDB(Db,
                         QStringLiteral(
                             "INSERT INTO %1 (CODCOLIGADA, %2, %3, %4, CODCOLCONTA, CODCOLCONTAGER, CODCONTA, "
                             "CODCONTAGER, PERCENTUAL) VALUES (:1, :2, :3, :4, :5, :6, :7, :8, :9)")
                             .arg(N.Rateio, N.Id, N.Chave, N.DebCred),
                         {Para, novo, C, links->FieldByName(N.DebCred)->Value(),
                          TabOpColigadaConta(rateios->FieldByName(QStringLiteral("CODCOLCONTA"))->Value(), Para),
                          TabOpColigadaConta(rateios->FieldByName(QStringLiteral("CODCOLCONTAGER"))->Value(), Para),
                          rateios->FieldByName(QStringLiteral("CODCONTA"))->Value(),
                          rateios->FieldByName(QStringLiteral("CODCONTAGER"))->Value(),
                          rateios->FieldByName(QStringLiteral("PERCENTUAL"))->Value()});
      } catch (const Exception& e) {
        throw TabOpFalha{QStringLiteral("Não foi possível copiar o rateio da contabilização ref. \"%1\", Conta "
                                        "Gerencial \"%2\" da Tabela Opcional %3 - Código %4 \r(%5)")
                             .arg(id)
                             .arg(rateios->FieldByName(QStringLiteral("CODCONTAGER"))->AsString())
                             .arg(N.Numero)
                             .arg(C, e.Message())};
      }
    }
  }
}

}  // namespace

// The name holds the table number but no company, so the next copy of the same table replaces the
// log.
QString ArquivoCopiaTabelaOpcional(int Numero) { return QxProgramDir() + QStringLiteral("CopiaTb%1.txt").arg(Numero); }

// Works in three steps: compare the masks, collect the codes, copy them one by one. Failures of
// single codes are counted and logged; an exception from outside that loop is passed on after the
// log has been written. An unknown Tipo raises before any log exists.
int CopiaTabelaOpcional(int Tipo, int De, int Para, bool Todos, bool Sobrepoe, const QString& Codigo)
{
  const TabOpNomes n = TabOpNomesDoTipo(Tipo);
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  QStringList linhas;
  linhas << QStringLiteral("CONSISTÊNCIA DA COPIA DA TABELA OPCIONAL %1 DA COLIGADA %2 PARA A COLIGADA %3  ")
                    .arg(n.Numero)
                    .arg(De)
                    .arg(Para) +
                QStringLiteral(" - ") + ColigadaAtual.DataBase.toString(QStringLiteral("dd/MM/yyyy"))
         << QString();
  int erros = 0;
  // Each failure gets the next number, so the texts run "1 - ...", "2 - ..." and the last number
  // equals the total.
  auto falha = [&](const QString& Texto) {
    ++erros;
    linhas << QStringLiteral("%1 - %2").arg(erros).arg(Texto) << QString();
  };
  // Runs on both ways out, after a normal end and before an exception is passed on. The log is
  // written with a total even when that is 0, but it is shown only if something failed.
  auto fecha = [&] {
    linhas << QStringLiteral("Total de Erros : %1").arg(erros);
    const QString arquivo = ArquivoCopiaTabelaOpcional(n.Numero);
    QFile f(arquivo);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      f.write(linhas.join(QStringLiteral("\r\n")).append(QStringLiteral("\r\n")).toUtf8());
    f.close();
    if (erros > 0)
      MostraNoBlocoDeNotas(arquivo);
  };
  try {
    // The mask parameter of a table is looked up with three times its number: 3 for table 1, 15
    // for table 5. Both masks start from the standard text before being read for their company.
    const TParametroPecuno* p = ParametroPecuno(3 * n.Numero);
    QString mascaraOrigem = QString::fromUtf8(p->PadraoTexto);
    QString mascaraDestino = mascaraOrigem;
    LeParametro(p->Id, mascaraOrigem, De);
    LeParametro(p->Id, mascaraDestino, Para);
    // Codes are copied unchanged, so they must fit the target's mask. Different masks stop the
    // copy before any code is read and count as one failure.
    if (mascaraOrigem != mascaraDestino) {
      falha(QStringLiteral("Não foi possível copiar a Tabela Opcional %1.\r").arg(n.Numero) +
            QStringLiteral("A máscara para a tabela na coligada %1 é diferente da máscara na coligada %2.")
                .arg(Para)
                .arg(De));
    } else {
      QStringList codigos;
      if (Todos)
        ForEachSQLRecordDB(db, QStringLiteral("SELECT %1 FROM %2 WHERE CODCOLIGADA = :1").arg(n.Chave, n.Tabela), {De},
                           [&](TDataSet* D) { codigos << D->Fields(0)->AsString(); });
      else
        codigos << Codigo;
      for (const QString& c : codigos) {
        try {
          // identifiers are drawn first: the counter keeps its own transaction
          const bool existe =
              ExistsSQLDB(db,
                          QStringLiteral("SELECT 1 FROM %1 WHERE CODCOLIGADA = :1 AND %2 = :2").arg(n.Tabela, n.Chave),
                          {Para, c});
          QList<int> ids;
          // No identifiers are drawn for a row that will be kept as it is, so the counter does not
          // advance for nothing.
          if (!existe || Sobrepoe) {
            const int links =
                ExecSQLValorDB(
                    db,
                    QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODCOLIGADA = :1 AND %2 = :2").arg(n.Contab, n.Chave),
                    {De, c}, 0)
                    .toInt();
            // One number per source link, counted on the target company's counter. Numbers drawn
            // for a code that later fails are not handed back here.
            for (int i = 0; i < links; ++i)
              ids << QXSAutoInc()->NextValueColigada(Para, n.Id, QStringLiteral("T"));
          }
          // The transaction covers one code: its row, links and apportionment are committed
          // together or not at all, and codes committed earlier stay.
          db->StartTransaction();
          try {
            TabOpCopiaCodigo(db, n, De, Para, Sobrepoe, c, ids);
            db->Commit();
          } catch (...) {
            db->Rollback();
            // Thrown on with its type intact, so the handlers below can tell a prepared text from
            // a general error.
            throw;
          }
        } catch (const TabOpFalha& f) {
          falha(f.Texto);
        } catch (const Exception&) {
          // Reached by errors outside the two link inserts, such as writing the row itself or
          // drawing identifiers; the log then names just the table and the code.
          falha(QStringLiteral("Não foi possível copiar a Tabela Opcional %1 - Código : %2.\r").arg(n.Numero).arg(c));
        }
      }
    }
  } catch (...) {
    // An exception that no code's handler took still leaves a log with the failures gathered so
    // far.
    fecha();
    throw;
  }
  fecha();
  return erros;
}

// ---------------------------------------------------------------------------

QString NomeTabelaOpcional(int Numero);

namespace {

// Binds a check box to a field that stores "1" or "0". It fills the form row alone because the
// caption belongs to the box itself.
TQXSDBCheckBox* TabOpCheck(QWidget* Pai, QFormLayout* L, const char* Nome, const QString& Rotulo, TDataSource* Fonte,
                           const char* Campo)
{
  auto* c = new TQXSDBCheckBox(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->ValueChecked = QStringLiteral("1");
  c->ValueUnchecked = QStringLiteral("0");
  c->SetCaption(Rotulo);
  c->SetDataSource(Fonte);
  c->SetDataField(QString::fromLatin1(Campo));
  L->addRow(c);
  return c;
}

// Read-only, since the totals are figures of the dataset behind Fonte and not input.
TQXSDBEdit* TabOpTotal(QWidget* Pai, QFormLayout* L, const char* Nome, const QString& Rotulo, TDataSource* Fonte,
                       const char* Campo)
{
  auto* e = new TQXSDBEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->SetDataSource(Fonte);
  e->SetDataField(QString::fromLatin1(Campo));
  e->SetReadOnly(true);
  L->addRow(Rotulo, e);
  return e;
}

}  // namespace

// TipoContabil is set in the initializer list because Numero() and all names below derive from it.
// Kind 201 gives table 2. No dataset is attached yet; FormCreate does that, so the controls here
// are bound to sources that are still empty.
TfdTabOp::TfdTabOp(int Tipo, QWidget* Owner) : TfQXSEdit(Owner), TipoContabil(Tipo)
{
  const int n = Numero();
  TabelaContab = QStringLiteral("FTB%1CONT").arg(n);
  TabelaRateio = QStringLiteral("FTB%1RAT").arg(n);
  CampoChave = QStringLiteral("CODTB%1PCN").arg(n);
  CampoId = n == 2 ? QStringLiteral("IDTB2PCNCONT") : QStringLiteral("IDTB%1CONT").arg(n);
  CampoDebCred = n == 2 ? QStringLiteral("TIPO") : QStringLiteral("DEBOUCRED");
  SetCaption(QStringLiteral("Tabela Opcional : (Edição)"));
  tsIdentificacao = qxcad::Pagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), 5300);
  auto* l = new QFormLayout(tsIdentificacao);
  cCodTabOp = qxcad::Edit(tsIdentificacao, l, "cCodTabOp", QStringLiteral("Cód&igo:"), dsChild,
                          CampoChave.toLatin1().constData());
  cDESCRICAO = qxcad::Edit(tsIdentificacao, l, "cDESCRICAO", QStringLiteral("Desc&rição:"), dsChild, "DESCRICAO");
  cCAMPOLIVRE = qxcad::Edit(tsIdentificacao, l, "cCAMPOLIVRE", QStringLiteral("Campo &Livre:"), dsChild, "CAMPOLIVRE");
  cPERMITELANC =
      TabOpCheck(tsIdentificacao, l, "cPERMITELANC", QStringLiteral("&Permite Lançamentos"), dsChild, "PERMITELANC");
  cATIVO = TabOpCheck(tsIdentificacao, l, "cATIVO", QStringLiteral("&Ativo"), dsChild, "ATIVO");
  // These two boxes exist for table 2 alone and stay null in the other forms, so code using them
  // must test first. They start hidden, and no method of this class shows them.
  if (n == 2) {
    cEMITERECIBOAD =
        TabOpCheck(tsIdentificacao, l, "cEMITERECIBOAD", QStringLiteral("Emitir Recibo"), dsChild, "EMITERECIBOAD");
    cCADASTRACHEQUE = TabOpCheck(tsIdentificacao, l, "cCADASTRACHEQUE", QStringLiteral("Cadastrar Cheque"), dsChild,
                                 "CADASTRACHEQUE");
    cEMITERECIBOAD->hide();
    cCADASTRACHEQUE->hide();
  }
  tsContabilidade = qxcad::Pagina(PageCtrl, "tsContabilidade", QStringLiteral("Contabilidade"), 5300);
  auto* v = new QVBoxLayout(tsContabilidade);
  dsTotais = new TQXSDataSource(this);
  Debito = CriaPainelContabil(tsContabilidade, QStringLiteral("Débitos"), "Debito");
  Credito = CriaPainelContabil(tsContabilidade, QStringLiteral("Créditos"), "Credito");
  auto* td = new QFormLayout;
  cTotalDebito = TabOpTotal(tsContabilidade, td, "cTotalDebito", QStringLiteral("Total:"), dsTotais, "TotalDebito");
  auto* tc = new QFormLayout;
  cTotalCredito = TabOpTotal(tsContabilidade, tc, "cTotalCredito", QStringLiteral("Total:"), dsTotais, "TotalCredito");
  cDiferenca = TabOpTotal(tsContabilidade, tc, "cDiferenca", QStringLiteral("Diferença:"), dsTotais, "Diferenca");
  v->addWidget(Debito.Grupo);
  v->addLayout(td);
  v->addWidget(Credito.Grupo);
  v->addLayout(tc);
  for (const TPainelContabil* p : {&Debito, &Credito}) {
    // Copied for the lambdas, which outlive the loop. They ask Fonte for its dataset at click
    // time, so connecting before FormCreate attaches one does no harm.
    const TPainelContabil painel = *p;
    connect(painel.btnNovo, &QPushButton::clicked, this, Guarded([this, painel] { AbreConta(painel, true); }));
    connect(painel.btnEditar, &QPushButton::clicked, this, Guarded([this, painel] { AbreConta(painel, false); }));
    connect(painel.Grid, &QAbstractItemView::doubleClicked, this,
            Guarded([this, painel] { AbreConta(painel, false); }));
    connect(painel.btnExcluir, &QPushButton::clicked, this, Guarded([this, painel] {
              TDataSet* d = painel.Fonte->DataSet();
              if (d && d->Active() && !d->IsEmpty() && Confirm(SConfirmDelete)) {
                d->Delete();
                MarcaAlterado();
              }
            }));
  }
  // the links are written before the row's own save, new record, OK and delete
  SetControlOnClick(btnSalvar, [this] {
    SalvaContabilizacao();
    btnSalvarClick();
  });
  SetControlOnClick(btnOK, [this] {
    SalvaContabilizacao();
    btnOKClick();
  });
  SetControlOnClick(btnNovo, [this] {
    SalvaContabilizacao();
    // The code field must be open before the insert starts, because DoDataChange only ever closes
    // it.
    cCodTabOp->SetReadOnly(false);
    btnNovoClick();
  });
  SetControlOnClick(btnDesfazer, [this] {
    // Undo is the one button here that must not write the links first: the row is reverted, then
    // the pending link changes are dropped.
    btnDesfazerClick();
    if (Contabil)
      Contabil->CancelaContabilizacao();
  });
  SetControlOnClick(btnExcluir, [this] {
    TDataSet* ds = dsChild->DataSet();
    // The row's deletion is handed over as a callback, so ExcluiTabelaOpcional decides whether and
    // when it runs.
    ExcluiTabelaOpcional(ds, TipoContabil, [ds] { ds->Delete(); });
  });
  ChildCtrl->OnCopyRecords = [this](QObject*, int De, int Para, bool Todos, bool Sobrepoe) {
    ChildCtrlCopyRecords(De, Para, Todos, Sobrepoe);
  };
  resize(620, 480);
}

TfdTabOp::~TfdTabOp() = default;

void TfdTabOp::MarcaAlterado()
{
  // pending link changes make the row modified
  TDataSet* ds = dsChild->DataSet();
  // A row already in edit or insert counts as modified, and an empty dataset has no row to edit.
  if (ds && ds->State() == dsBrowse && !ds->IsEmpty())
    ds->Edit();
}

// Attaches the datasets before the inherited FormCreate, which then finds the main source in
// place. The financial data module must exist by now.
void TfdTabOp::FormCreate()
{
  if (!fdmPcn)
    throw Exception(QStringLiteral("Módulo financeiro não carregado."));
  // The array counts from 0: table 1 is tTabOp[0], table 5 is tTabOp[4]. The query belongs to
  // fdmPcn, so it is opened only if closed, and this form does not close it.
  TQXSQuery* t = fdmPcn->tTabOp[Numero() - 1];
  if (!t->Active())
    t->Open();
  dsChild->SetDataSet(t);
  SetMainDataSource(dsChild);
  dsTotais->SetDataSet(fdmPcn->wTblTotais);
  Contabil = new TfdmTabOp(this);
  Debito.Fonte->SetDataSet(Contabil->qTabOpContDeb);
  Credito.Fonte->SetDataSet(Contabil->qTabOpContCred);
  TfQXSEdit::FormCreate();
}

void TfdTabOp::NewRecord(bool Modal)
{
  cCodTabOp->SetReadOnly(false);
  TfQXSEdit::NewRecord(Modal);
}

// The form opens on the first page each time. The accounting page is reachable only with
// integration on, which also keeps PageCtrlChange from configuring links otherwise.
void TfdTabOp::FormShow()
{
  TfQXSEdit::FormShow();
  PageCtrl->setCurrentWidget(tsIdentificacao);
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsContabilidade), ParametrosPecuno()->IntegracaoQXRatium);
  cPERMITELANC->hide();
  if (btnView)
    btnView->hide();
}

// The inherited part runs while Contabil still exists. Setting it to null afterwards makes later
// calls of SalvaContabilizacao and PageCtrlChange skip the links.
void TfdTabOp::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  delete Contabil;
  Contabil = nullptr;
}

void TfdTabOp::PageCtrlChange()
{
  if (PageCtrl->currentWidget() != tsContabilidade || !Contabil)
    return;
  // The row is posted before the page loads its links, so that a new row has its key stored; links
  // pending from an earlier visit are written before Configura sets the module up again.
  SalvaContabilizacao();
  Contabil->Configura(TabelaContab, TabelaRateio, QStringLiteral("CODCOLIGADA"), CampoChave, CampoId, CampoDebCred,
                      TipoContabil, dsChild->DataSet());
}

// Keeps the caption and the lock of the code field in step with the current row. A new row shows
// just the table's name; an existing one adds " - " and its description.
void TfdTabOp::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  TDataSet* ds = dsChild->DataSet();
  const QString nome = NomeTabelaOpcional(Numero());
  const bool inserindo = ds && ds->State() == dsInsert;
  SetCaption(inserindo || !ds || !ds->Active()
                 ? nome
                 : nome + QStringLiteral(" - ") + ds->FieldByName(QStringLiteral("DESCRICAO"))->AsString());
  // the code is typed only in a new row (NewRecord opens it before the insert)
  if (!inserindo && !cCodTabOp->ReadOnly())
    cCodTabOp->SetReadOnly(true);
}

void TfdTabOp::btnScrollClick(TAction* Sender)
{
  SalvaContabilizacao();
  TfQXSEdit::btnScrollClick(Sender);
}

// The order matters: if Post raises, no link is written for a row that was not stored. A row
// merely being browsed is not posted, but its links are still written.
void TfdTabOp::SalvaContabilizacao()
{
  TDataSet* ds = dsChild->DataSet();
  if (ds && (ds->State() == dsEdit || ds->State() == dsInsert))
    ds->Post();
  // An empty TabelaContab means the links were not configured, so there is nothing to write.
  if (Contabil && !Contabil->TabelaContab.isEmpty())
    Contabil->SalvaContabilizacao();
}

// Opens the account dialog on the current link, or on a fresh one when Novo. An empty list stops
// editing but not adding.
void TfdTabOp::AbreConta(const TPainelContabil& Painel, bool Novo)
{
  TDataSet* contas = Painel.Fonte->DataSet();
  if (!contas || !contas->Active() || (!Novo && contas->IsEmpty()))
    return;
  // The dialog also edits the apportionment, so its dataset must be open for the current link.
  if (!Contabil->qTabOpRat->Active())
    Contabil->FiltraRateio(contas);
  TfdContDlg* d = DialogoContabil();
  // The debit/credit column is recognised by the dataset's own fields: DEBOUCRED if present, else
  // TIPO, as in table 2.
  d->Prepara(contas, Contabil->qTabOpRat, true, true, CampoId, true,
             contas->FindField(QStringLiteral("DEBOUCRED")) ? QStringLiteral("DEBOUCRED") : QStringLiteral("TIPO"), 0);
  if (Novo)
    contas->Append();
  d->ShowModal();
  // A link still in insert or edit after the dialog has closed was not posted, so it is discarded.
  if (contas->State() == dsInsert || contas->State() == dsEdit)
    contas->Cancel();
  delete d;
  MarcaAlterado();
}

// The code is that of the current row, or empty without one; it matters only when CopyAll is off.
// The failure count is not used, since the copy shows its own log.
void TfdTabOp::ChildCtrlCopyRecords(int FromColigada, int ToColigada, bool CopyAll, bool Overwrite)
{
  TDataSet* ds = dsChild->DataSet();
  const QString codigo = ds && ds->Active() && !ds->IsEmpty() ? ds->FieldByName(CampoChave)->AsString() : QString();
  CopiaTabelaOpcional(TipoContabil, FromColigada, ToColigada, CopyAll, Overwrite, codigo);
}

// The five forms below differ just in their kind and object name; all behaviour comes from
// TfdTabOp. The constructors do not set these global pointers, so whoever creates a form assigns
// its pointer.
TfdTabOp1Ext* fdTabOp1Ext = nullptr;
TfdTabOp1Ext::TfdTabOp1Ext(QWidget* Owner) : TfdTabOp(200, Owner) { SetName(QStringLiteral("fdTabOp1Ext")); }
TfdTabOp1Ext::~TfdTabOp1Ext()
{
  // Cleared only if it points to this form, so destroying a second instance leaves the pointer to
  // the first alone.
  if (fdTabOp1Ext == this)
    fdTabOp1Ext = nullptr;
}

TfdTabOp2Ext* fdTabOp2Ext = nullptr;
// Kind 201 is table 2, the one with IDTB2PCNCONT, TIPO and the two extra check boxes.
TfdTabOp2Ext::TfdTabOp2Ext(QWidget* Owner) : TfdTabOp(201, Owner) { SetName(QStringLiteral("fdTabOp2Ext")); }
TfdTabOp2Ext::~TfdTabOp2Ext()
{
  if (fdTabOp2Ext == this)
    fdTabOp2Ext = nullptr;
}

TfdTabOp3Ext* fdTabOp3Ext = nullptr;
TfdTabOp3Ext::TfdTabOp3Ext(QWidget* Owner) : TfdTabOp(202, Owner) { SetName(QStringLiteral("fdTabOp3Ext")); }
TfdTabOp3Ext::~TfdTabOp3Ext()
{
  if (fdTabOp3Ext == this)
    fdTabOp3Ext = nullptr;
}

TfdTabOp4Ext* fdTabOp4Ext = nullptr;
TfdTabOp4Ext::TfdTabOp4Ext(QWidget* Owner) : TfdTabOp(203, Owner) { SetName(QStringLiteral("fdTabOp4Ext")); }
TfdTabOp4Ext::~TfdTabOp4Ext()
{
  if (fdTabOp4Ext == this)
    fdTabOp4Ext = nullptr;
}

TfdTabOp5Ext* fdTabOp5Ext = nullptr;
// Kind 204 is the highest that TabOpNomesDoTipo accepts: Numero 5, FTB5 and tTabOp[4].
TfdTabOp5Ext::TfdTabOp5Ext(QWidget* Owner) : TfdTabOp(204, Owner) { SetName(QStringLiteral("fdTabOp5Ext")); }
TfdTabOp5Ext::~TfdTabOp5Ext()
{
  if (fdTabOp5Ext == this)
    fdTabOp5Ext = nullptr;
}
