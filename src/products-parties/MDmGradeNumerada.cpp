/*
 * Runs the grids of a company, with their rows and columns, on live queries whose events carry the
 * saving rules. qGRADE drives the rest: qLINHA, qCOLUNA and qPRDGRADE take their parameters from
 * its current row through dsGRADE, so it has to be open before them. Saving a row or column and
 * deleting a grid begin a transaction in the before event, which the after event commits and the
 * error event rolls back. FTransacao tells whether that transaction was begun here, so one begun
 * by a caller is left for the caller to end.
 */
#include "MDmGradeNumerada.h"
#include "MDuGradeNumerada.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"

TdmGradeNumerada* dmGradeNumerada = nullptr;

namespace {

const QString kCodColigadaGnm = QStringLiteral("CODCOLIGADA");
const QString kIdGrdGnm = QStringLiteral("IDGRD");
const QString kCodigoGnm = QStringLiteral("CODIGO");

// Builds the query without opening it. Viva asks for an editable result; the lists meant for
// choosing or showing pass false.
TQXSQuery* ConsultaGnm(QObject* Owner, const QString& Nome, const QString& SQL, bool Viva)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(Nome);
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  q->RequestLive = Viva;
  return q;
}

// Reads the current company at the moment of opening, so a query reopened after a change of
// company shows the new one. The queries tied to dsGRADE get CODCOLIGADA from the grid's row
// instead.
void ColigadaGnm(TQXSQuery* Q)
{
  Q->BeforeOpen = [Q](TDataSet*) { Q->ParamByName(kCodColigadaGnm)->SetAsInteger(CurrentCodColigada()); };
}

// A field missing from the result is skipped. Captions are read as UTF-8 because they carry
// accents; the field names are plain ASCII.
void LegendasGnm(TDataSet* D, std::initializer_list<std::pair<const char*, const char*>> LegendasGnm)
{
  for (const auto& [campo, legenda] : LegendasGnm)
    if (TField* f = D->FindField(QString::fromLatin1(campo)))
      f->DisplayLabel = QString::fromUtf8(legenda);
}

// Adds a text field with no column behind it, while the query is still closed; the query's
// OnCalcFields fills in its value.
void CalculadoGnm(TDataSet* D, const char* Nome, const QString& Legenda, int Tamanho)
{
  auto* f = new TStringField(D);
  f->FieldName = QString::fromLatin1(Nome);
  f->setObjectName(f->FieldName);
  f->FieldKind = fkCalculated;
  f->Size = Tamanho;
  f->DisplayLabel = Legenda;
  f->SetDataSet(D);
}

void LegendasItemGnm(TDataSet* D)
{
  LegendasGnm(D, {{"CODCOLIGADA", "Coligada"},
                  {"IDGRD", "Grade"},
                  {"CODIGO", "Código"},
                  {"NSEQ", "Sequencial"},
                  {"DESCRICAO", "Descrição"},
                  {"INATIVO", "Inativo"}});
}

}  // namespace

TdmGradeNumerada::TdmGradeNumerada(QObject* Owner) : TDataModule(Owner)
{
  setObjectName(QStringLiteral("dmGradeNumerada"));
  dmGradeNumerada = this;

  qGRADE = ConsultaGnm(this, QStringLiteral("qGRADE"),
                       QStringLiteral("SELECT * FROM TGRADE WHERE CODCOLIGADA=:CODCOLIGADA"), true);
  ColigadaGnm(qGRADE);
  CalculadoGnm(qGRADE, "NOMEFANTASIA", QStringLiteral("Nome Fantasia"), 40);
  CalculadoGnm(qGRADE, "CODIGOPRD", QStringLiteral("Código do Produto"), 30);
  qGRADE->AfterOpen = [](TDataSet* D) {
    LegendasGnm(D, {{"CODCOLIGADA", "Coligada"},
                    {"IDGRD", "Código"},
                    {"IDPRD", "Identificador do Produto"},
                    {"NOMELINHA", "Nome da Linha"},
                    {"NOMECOLUNA", "Nome da Coluna"}});
    D->FieldByName(kCodColigadaGnm)->Visible = false;
  };
  // Number 0 marks a grid not saved yet; GradeAntesDeGravar swaps it for a real one.
  qGRADE->OnNewRecord = [](TDataSet* D) {
    D->FieldByName(kCodColigadaGnm)->SetAsInteger(CurrentCodColigada());
    D->FieldByName(kIdGrdGnm)->SetAsInteger(0);
  };
  qGRADE->BeforePost = [this](TDataSet* D) { GradeAntesDeGravar(D); };
  qGRADE->AfterPost = [this](TDataSet* D) { GradeGravada(D); };
  qGRADE->OnCalcFields = [this](TDataSet* D) { GradeCalcula(D); };
  qGRADE->BeforeDelete = [this](TDataSet* D) { GradeAntesDeExcluir(D); };
  qGRADE->AfterDelete = [this](TDataSet*) { Confirma(); };
  // GradeAntesDeExcluir leaves its transaction open for the delete itself, so a refused delete has
  // to undo the commands already run.
  qGRADE->OnDeleteError = [this](TDataSet*, EDatabaseError&, TDataAction&) { Desfaz(); };
  dsGRADE = new TDataSource(this);
  dsGRADE->setObjectName(QStringLiteral("dsGRADE"));
  dsGRADE->SetDataSet(qGRADE);

  qLINHA = ConsultaGnm(this, QStringLiteral("qLINHA"),
                       QStringLiteral("SELECT * FROM TLINHA WHERE CODCOLIGADA=:CODCOLIGADA AND IDGRD=:IDGRD"), true);
  qCOLUNA = ConsultaGnm(this, QStringLiteral("qCOLUNA"),
                        QStringLiteral("SELECT * FROM TCOLUNA  WHERE CODCOLIGADA=:CODCOLIGADA AND IDGRD=:IDGRD"), true);
  // Rows and columns share their handlers. The flag is captured by value because it ends with the
  // loop pass; it picks the table to number, the product column to match and the check to run.
  for (TQXSQuery* q : {qLINHA, qCOLUNA}) {
    const bool linha = q == qLINHA;
    q->SetDataSource(dsGRADE);
    CalculadoGnm(q, "STRINATIVO", QStringLiteral("Inativo"), 5);
    q->AfterOpen = [this, linha](TDataSet* D) {
      LegendasItemGnm(D);
      // INATIVO comes from SELECT *, so its field is hooked once the query is open, and again
      // after a reopening.
      D->FieldByName(QStringLiteral("INATIVO"))->OnValidate = [this, linha](TField* F) { ItemInativo(F, linha); };
    };
    q->OnCalcFields = [](TDataSet* D) {
      D->FieldByName(QStringLiteral("STRINATIVO"))
          ->SetAsString(D->FieldByName(QStringLiteral("INATIVO"))->AsInteger() == 1 ? QStringLiteral("Sim")
                                                                                    : QString());
    };
    q->OnNewRecord = [this](TDataSet* D) { ItemNovo(D); };
    q->BeforePost = [this, linha](TDataSet* D) {
      ItemAntesDeGravar(D, linha ? QStringLiteral("TLINHA") : QStringLiteral("TCOLUNA"));
    };
    q->AfterPost = [this, linha](TDataSet* D) { ItemGravado(D, linha ? "CODLINHA" : "CODCOLUNA"); };
    // ItemAntesDeGravar has already begun the transaction and may hold the lock on the grid, so a
    // refused post must release both.
    q->OnPostError = [this](TDataSet*, EDatabaseError&, TDataAction&) { Desfaz(); };
  }

  qPRDGRADE = ConsultaGnm(this, QStringLiteral("qPRDGRADE"),
                          QStringLiteral("SELECT CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, INATIVO FROM TPRD WHERE "
                                         "CODCOLIGADA=:CODCOLIGADA AND IDGRD=:IDGRD ORDER BY CODIGOPRD "),
                          false);
  qPRDGRADE->SetDataSource(dsGRADE);
  qPRDGRADE->AfterOpen = [](TDataSet* D) {
    LegendasGnm(D, {{"CODCOLIGADA", "Coligada"},
                    {"IDPRD", "Identificador do Produto"},
                    {"CODIGOPRD", "Código do Produto"},
                    {"NOMEFANTASIA", "Nome Fantasia"},
                    {"INATIVO", "Inativo"}});
    // Changes the text shown, not the stored number: 1 appears as Sim and other values as blank.
    D->FieldByName(QStringLiteral("INATIVO"))->OnGetText = [](TField* F, QString& Texto, bool) {
      Texto = F->AsInteger() == 1 ? QStringLiteral("Sim") : QString();
    };
  };

  qPRD = ConsultaGnm(this, QStringLiteral("qPRD"),
                     QStringLiteral(
                         "SELECT A.CODCOLIGADA, A.IDPRD, A.CODIGOPRD, A.NOMEFANTASIA FROM TPRD A, TGRADE B "
                         "WHERE A.CODCOLIGADA=B.CODCOLIGADA AND A.IDPRD=B.IDPRD AND A.CODCOLIGADA=:CODCOLIGADA"),
                     false);
  ColigadaGnm(qPRD);
  LookGrade =
      ConsultaGnm(this, QStringLiteral("LookGrade"),
                  QStringLiteral("select TGRADE.CODCOLIGADA,TGRADE.IDGRD,CODIGOPRD,NOMEFANTASIA,NOMELINHA,NOMECOLUNA\n"
                                 "from TPRD (NOLOCK), TGRADE (NOLOCK)\nwhere TPRD.CODCOLIGADA=TGRADE.CODCOLIGADA\nAND "
                                 "TPRD.IDPRD=TGRADE.IDPRD AND TGRADE.CODCOLIGADA = :CODCOLIGADA"),
                  false);
  ColigadaGnm(LookGrade);
  LookGrade->AfterOpen = [](TDataSet* D) {
    LegendasGnm(D, {{"CODCOLIGADA", "Coligada"},
                    {"IDGRD", "Id. Produto"},
                    {"CODIGOPRD", "Cód. Produto"},
                    {"NOMEFANTASIA", "Nome Fantasia"},
                    {"NOMELINHA", "Linha"},
                    {"NOMECOLUNA", "Coluna"}});
    D->FieldByName(kIdGrdGnm)->Visible = false;
  };
  // Base products that can still receive a grid: the subquery drops those already in TGRADE, so a
  // product with a grid is not offered again.
  LookPrdBase =
      ConsultaGnm(this, QStringLiteral("LookPrdBase"),
                  QStringLiteral("select CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA\nfrom TPRD (NOLOCK) where "
                                 "CODCOLIGADA = :CODCOLIGADA\nand  PRODUTOBASE = 1 and not exists\n (select 1 "
                                 "from TGRADE\n  where TGRADE.CODCOLIGADA = TPRD.CODCOLIGADA\n   and  "
                                 "TGRADE.IDPRD= TPRD.IDPRD)"),
                  false);
  ColigadaGnm(LookPrdBase);
  LookPrdBase->AfterOpen = [](TDataSet* D) {
    D->FieldByName(kCodColigadaGnm)->Visible = false;
    D->FieldByName(QStringLiteral("IDPRD"))->Visible = false;
    LegendasGnm(D, {{"CODIGOPRD", "Código do Produto"}, {"NOMEFANTASIA", "Nome Fantasia"}});
  };

  // Just the field definitions are laid down here; the table itself is created by ReabreWizard,
  // which has to run before the wizard uses it.
  qWizard = new TClientDataSet(this);
  qWizard->setObjectName(QStringLiteral("qWizard"));
  for (const char* n : {"CODCOLIGADA", "IDPRD", "IDPRDBASE", "IDGRD"})
    qWizard->FieldDefs()->Add(QString::fromLatin1(n), ftInteger);
}

// A transaction begun here and still open is rolled back before the module goes. The global
// pointer is cleared if it still refers to this module, so one created later keeps its own.
TdmGradeNumerada::~TdmGradeNumerada()
{
  Desfaz();
  if (dmGradeNumerada == this)
    dmGradeNumerada = nullptr;
}

TDatabase* TdmGradeNumerada::Banco() { return qGRADE->Database(); }

void TdmGradeNumerada::AbreGrades()
{
  if (!qGRADE->Active())
    qGRADE->Open();
}

// The grids open first because the three detail queries read CODCOLIGADA and IDGRD from the
// current one.
void TdmGradeNumerada::AbreDetalhes()
{
  AbreGrades();
  for (TQXSQuery* q : {qLINHA, qCOLUNA, qPRDGRADE})
    if (!q->Active())
      q->Open();
}

void TdmGradeNumerada::FechaDetalhes()
{
  for (TQXSQuery* q : {qLINHA, qCOLUNA, qPRDGRADE})
    q->Close();
}

void TdmGradeNumerada::ReabreWizard()
{
  // CreateDataSet needs a closed table; it builds an empty one from the field definitions, on
  // first use as on later ones.
  qWizard->Close();
  qWizard->CreateDataSet();
}

// A save of this module runs in a transaction of its own unless its caller has one.
void TdmGradeNumerada::IniciaTransacao()
{
  TDatabase* db = Banco();
  if (!db->InTransaction()) {
    db->StartTransaction();
    // Set after the start has succeeded, so a failed start leaves Desfaz with nothing to roll
    // back.
    FTransacao = true;
  }
}

// Does nothing when the transaction belongs to a caller: the work then stands or falls with the
// caller's own commit.
void TdmGradeNumerada::Confirma()
{
  if (FTransacao) {
    FTransacao = false;
    Banco()->Commit();
  }
}

// May be called twice for one failure, since the first call clears the flag. A caller's
// transaction is not rolled back here, so the catch blocks of this module pass the error on.
void TdmGradeNumerada::Desfaz()
{
  if (FTransacao) {
    FTransacao = false;
    Banco()->Rollback();
  }
}

// A new grid arrives with 0 and takes the next IDGRD; an edited one, say 12, keeps its number, by
// which its rows, columns and products are found.
void TdmGradeNumerada::GradeAntesDeGravar(TDataSet* D)
{
  if (D->FieldByName(kIdGrdGnm)->AsInteger() == 0)
    D->FieldByName(kIdGrdGnm)->SetAsInteger(QXSAutoInc()->NextValue(kIdGrdGnm));
}

void TdmGradeNumerada::GradeGravada(TDataSet* D) { ReabreGrade(D->FieldByName(kIdGrdGnm)->AsVariant()); }

// Reads the grids afresh and returns to the given one. A null or 0 number has no record to look
// for, so the position stays where the reopening leaves it.
void TdmGradeNumerada::ReabreGrade(const QVariant& IdGrd)
{
  ReopenDataSet(qGRADE);
  if (IdGrd.toInt() != 0)
    qGRADE->Locate(QStringLiteral("CODCOLIGADA;IDGRD"), QVariantList{CurrentCodColigada(), IdGrd});
}

// Takes two selects for each record calculated, so 50 records calculated cost 100 selects. A
// product that is not found gives blank texts.
void TdmGradeNumerada::GradeCalcula(TDataSet* D)
{
  const QVariantList chave{CurrentCodColigada(), D->FieldByName(QStringLiteral("IDPRD"))->AsInteger()};
  TDatabase* db = Banco();
  D->FieldByName(QStringLiteral("NOMEFANTASIA"))
      ->SetAsString(ExecSQLValorDB(db,
                                   QStringLiteral("SELECT NOMEFANTASIA FROM TPRD WHERE CODCOLIGADA=:1 AND IDPRD=:2"),
                                   chave, QString())
                        .toString());
  D->FieldByName(QStringLiteral("CODIGOPRD"))
      ->SetAsString(ExecSQLValorDB(db, QStringLiteral("SELECT CODIGOPRD FROM TPRD WHERE CODCOLIGADA=:1 AND IDPRD=:2"),
                                   chave, QString())
                        .toString());
}

// The grid goes with its rows and columns; its products stay as plain products.
void TdmGradeNumerada::GradeAntesDeExcluir(TDataSet* D)
{
  const QVariantList chave{CurrentCodColigada(), D->FieldByName(kIdGrdGnm)->AsInteger()};
  // Still open when this method ends normally, so that the delete of the TGRADE row falls in the
  // same transaction; AfterDelete commits it.
  IniciaTransacao();
  try {
    TDatabase* db = Banco();
    // Clears the three links to the grid and leaves INATIVO alone: a product inactivated with its
    // row stays inactive as a plain product.
    ExecSQLCommandDB(db,
                     QStringLiteral("UPDATE TPRD SET IDGRD=NULL, CODLINHA=NULL, CODCOLUNA=NULL WHERE CODCOLIGADA=:1 "
                                    "AND IDGRD=:2"),
                     chave);
    ExecSQLCommandDB(db, QStringLiteral("DELETE FROM TLINHA WHERE CODCOLIGADA=:1 AND IDGRD=:2"), chave);
    ExecSQLCommandDB(db, QStringLiteral("DELETE FROM TCOLUNA WHERE CODCOLIGADA=:1 AND IDGRD=:2"), chave);
  } catch (...) {
    // The delete of the grid has not been tried yet at this point, so the rollback is done here
    // and not left to OnDeleteError.
    Desfaz();
    throw;
  }
}

// The keys come from the current grid. NSEQ 0 asks ItemAntesDeGravar for a sequence.
void TdmGradeNumerada::ItemNovo(TDataSet* D)
{
  D->FieldByName(kCodColigadaGnm)->SetAsInteger(qGRADE->FieldByName(kCodColigadaGnm)->AsInteger());
  D->FieldByName(kIdGrdGnm)->SetAsInteger(qGRADE->FieldByName(kIdGrdGnm)->AsInteger());
  D->FieldByName(QStringLiteral("NSEQ"))->SetAsInteger(0);
  D->FieldByName(QStringLiteral("INATIVO"))->SetAsInteger(0);
}

// The next sequence is read after the grid row is locked, in the save's transaction, so
// two users never take the same one.
void TdmGradeNumerada::ItemAntesDeGravar(TDataSet* D, const QString& Tabela)
{
  // Begun for edits too, because ItemGravado may change products and both writes must stand or
  // fall together.
  IniciaTransacao();
  try {
    TField* nseq = D->FieldByName(QStringLiteral("NSEQ"));
    if (nseq->AsInteger() == 0) {
      const QVariantList chave{CurrentCodColigada(), D->FieldByName(kIdGrdGnm)->AsInteger()};
      TDatabase* db = Banco();
      // Changes no value: writing IDPRD over itself makes the database lock the grid's row until
      // the transaction ends, so a second save in the same grid waits here before it reads the
      // maximum.
      ExecSQLCommandDB(db, QStringLiteral("UPDATE TGRADE SET IDPRD=IDPRD WHERE CODCOLIGADA=:1 AND IDGRD=:2"), chave);
      // Rows and columns are numbered apart, from their own tables. With 7 as the highest, the new
      // item gets 8; with none yet the result counts as 0 and it gets 1.
      nseq->SetAsInteger(ExecSQLValorDB(db,
                                        QStringLiteral("SELECT MAX(NSEQ) AS NSEQ FROM ") + Tabela +
                                            QStringLiteral(" WHERE CODCOLIGADA=:1 AND IDGRD=:2"),
                                        chave, 0)
                             .toInt() +
                         1);
    }
  } catch (...) {
    Desfaz();
    throw;
  }
}

// Coluna names the TPRD column that holds the item's code. A column name cannot be bound as a
// parameter, so it goes into the command's text while the values are bound.
void TdmGradeNumerada::ItemGravado(TDataSet* D, const char* Coluna)
{
  // Code and grid are copied first, since reopening the grids below can move the details to
  // another record.
  const QString codigo = D->FieldByName(kCodigoGnm)->AsString();
  const QVariant idGrd = D->FieldByName(kIdGrdGnm)->AsVariant();
  try {
    // Works one way: a row with code 38 saved as inactive sets INATIVO=1 on the grid's products
    // whose CODLINHA is 38, but saving it as active again leaves them as they are.
    if (D->FieldByName(QStringLiteral("INATIVO"))->AsInteger() == 1)
      ExecSQLCommandDB(Banco(),
                       QStringLiteral("UPDATE TPRD SET INATIVO=1 WHERE CODCOLIGADA=:1 AND IDGRD=:2 AND %1=:3")
                           .arg(QLatin1String(Coluna)),
                       {CurrentCodColigada(), idGrd, codigo});
    Confirma();
  } catch (...) {
    Desfaz();
    throw;
  }
  // Done after the commit, outside the transaction begun here; the saved item is then searched for
  // again by its key.
  ReabreGrade(idGrd);
  if (!codigo.isEmpty() && !idGrd.isNull())
    D->Locate(QStringLiteral("CODCOLIGADA;CODIGO;IDGRD"), QVariantList{CurrentCodColigada(), codigo, idGrd});
}

// Runs as the field is validated, ahead of the post, and has work to do when the item is being
// made inactive; the 0 set by ItemNovo passes straight through.
void TdmGradeNumerada::ItemInativo(TField* F, bool Linha)
{
  if (F->AsInteger() != 1)
    return;
  TDataSet* D = F->DataSet();
  const int idGrd = D->FieldByName(kIdGrdGnm)->AsInteger();
  const QString codigo = D->FieldByName(kCodigoGnm)->AsString();
  if (Linha)
    VerificaDesativacaoLinha(idGrd, codigo);
  else
    VerificaDesativacaoColuna(idGrd, codigo);
}
