/*
 * Switches search masks, composes the cost-centre filter and runs the three lookup queries of the
 * data module. The constructor only prepares the SQL; Abre then supplies database and company and
 * opens the lists. From there control runs from branch to department: a scroll in LookFilial calls
 * AbreDepartamentos, which queries again for the current row. FBanco carries the database name
 * from Abre to those later calls.
 */
#include "MDdContab.h"
#include "QXSLookupsColigada.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSCodeEdit.h"
#include "db/TField.h"
#include "db/TParams.h"

void TrocaMascaraPesquisa(TQXSLookupMaskSearchKey* Chave, const QString& Mascara, bool& Guarda)
{
  // An unchanged mask returns here too, so the control is only touched when the mask really
  // differs.
  if (Guarda || Mascara == Chave->EditMask())
    return;
  Guarda = true;
  Chave->SetEditMask(Mascara);
  Guarda = false;
}

QString FiltroCentroCusto(int Coligada, bool Todos, bool SomenteAtivos)
{
  QString f = QStringLiteral("CODCOLIGADA = %1").arg(Coligada);
  if (!Todos)
    f += QStringLiteral(" AND PERMITELANC = 'T'");
  if (SomenteAtivos)
    f += QStringLiteral(" AND ATIVO = 'T'");
  return f;
}

namespace {

TQXSQuery* LkContabConsulta(TdmLkContabil* Dono, const char* Nome, const QString& SQL)
{
  auto* q = new TQXSQuery(Dono);
  q->SetName(QString::fromLatin1(Nome));
  q->SetSQLText(SQL);
  return q;
}

}  // namespace

TdmLkContabil::TdmLkContabil(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmLkContabil"));
  LookFilial =
      LkContabConsulta(this, "LookFilial",
                       QStringLiteral("SELECT CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA FROM GFILIAL (NOLOCK) "
                                      "WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODFILIAL"));
  LookDepto =
      LkContabConsulta(this, "LookDepto",
                       QStringLiteral("SELECT CODFILIAL, CODDEPARTAMENTO, NOME, ATIVO FROM GDEPTO (NOLOCK) WHERE "
                                      "CODCOLIGADA = :CODCOLIGADA AND CODFILIAL = :CODFILIAL ORDER BY "
                                      "CODDEPARTAMENTO"));
  LookHistP =
      LkContabConsulta(this, "LookHistP",
                       QStringLiteral(
                           "SELECT CODCOLIGADA, CODHISTP, DESCRICAO FROM CHISTP WHERE CODCOLIGADA = :CODCOLIGADA"));
  // the departments follow the company as well
  RegistraLookupColigada(LookDepto);
  // the departments follow the branch the list stands on
  LookFilial->AfterScroll = [this](TDataSet*) { AbreDepartamentos(); };
}

TdmLkContabil::~TdmLkContabil() = default;

void TdmLkContabil::Abre()
{
  // the session's database
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // Must be set before LookFilial opens, because AbreDepartamentos copies it into LookDepto.
  FBanco = db->DatabaseName;
  const int coligada = CurrentCodColigada();
  for (TQXSQuery* q : {LookFilial, LookHistP}) {
    if (q->Active())
      q->Close();
    q->DatabaseName = FBanco;
    q->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(coligada);
  }
  LookFilial->Open();
  // Without the table LookHistP stays closed, so users of it must check Active first.
  if (ExisteTabela(db, QStringLiteral("CHISTP")))
    LookHistP->Open();
  AbreDepartamentos();
}

void TdmLkContabil::AbreDepartamentos()
{
  if (LookDepto->Active())
    LookDepto->Close();
  LookDepto->DatabaseName = FBanco;
  LookDepto->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  TField* filial =
      LookFilial->Active() && !LookFilial->IsEmpty() ? LookFilial->FieldByName(QStringLiteral("CODFILIAL")) : nullptr;
  // With the branch list closed or empty, -1 takes the place of a branch code, so the query still
  // opens with its parameter set.
  LookDepto->ParamByName(QStringLiteral("CODFILIAL"))->SetAsInteger(filial ? filial->AsInteger() : -1);
  LookDepto->Open();
}
