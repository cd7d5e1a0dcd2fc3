#include "MDdmFun.h"
#include "MDParametros.h"
#include "MDdmTransp.h"
#include "MDuMensagens.h"
#include "MDuTrataErro.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSCampoCalculado.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"

TdmFun* dmFun = nullptr;

namespace {

TQXSQuery* FunConsulta(QObject* Owner, const char* Nome, const QString& SQL)
{
  auto* q = new TQXSQuery(Owner);
  q->SetName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  q->RequestLive = true;
  return q;
}

bool FunEditando(TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

}  // namespace

QString TdmFun::PerfilFrenteLoja(TDataSet* D)
{
  QStringList p;
  const char* papeis[][2] = {{"PFVENDEDOR", "Vendedor"},
                             {"PFCAIXA", "Caixa"},
                             {"PFSUPERVISOR", "Supervisor"},
                             {"PFGERENTE", "Gerente"}};
  for (const auto& c : papeis)
    if (D->FieldByName(QString::fromLatin1(c[0]))->AsInteger() == 1)
      p << QString::fromLatin1(c[1]);
  return p.join(QStringLiteral(", "));
}

TdmFun::TdmFun(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmFun"));
  dmFun = this;
  TVen =
      FunConsulta(this, "TVen", QStringLiteral("SELECT * FROM TVEN WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODVEN"));
  CriaCampoCalculado(TVen, QStringLiteral("PERFILFRENTELOJA"), 50)->DisplayLabel =
      QStringLiteral("Perfil para Frente de Loja");
  TVen->BeforeOpen = [this](TDataSet*) {
    TVen->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  TVen->AfterOpen = [this](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->Visible = false;
    D->FieldByName(QStringLiteral("CODVEN"))->Required = true;
    D->FieldByName(QStringLiteral("DESCMAXIMO"))->OnValidate = [](TField* F) {
      if (!F->IsNull() && F->AsFloat() > 100)
        throw Exception(QStringLiteral("Percentual Inválido"));
    };
    // the password is read and typed in the clear and kept scrambled
    TField* senha = D->FieldByName(QStringLiteral("SENHA"));
    senha->OnGetText = [this](TField* F, QString& Texto, bool) { Texto = Password.Desembaralha(F->AsString()); };
    senha->OnSetText = [this](TField* F, const QString& Texto) { F->SetAsString(Password.Embaralha(Texto)); };
    senha->Visible = false;
  };
  TVen->OnCalcFields = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("PERFILFRENTELOJA"))->SetAsString(PerfilFrenteLoja(D));
  };
  TVen->OnNewRecord = [this](TDataSet* D) { TVenNewRecord(D); };
  TVen->BeforePost = [this](TDataSet* D) { TVenBeforePost(D); };
  TVen->AfterPost = [this](TDataSet*) {
    Reabre(TVenCompl);
    Reabre(TVenVal);
  };
  TVen->BeforeDelete = [this](TDataSet* D) { TVenBeforeDelete(D); };
  TVen->AfterDelete = [this](TDataSet*) {
    TDatabase* db = TVen->Database();
    if (FExcluindo && db->InTransaction())
      db->Commit();
    FExcluindo = false;
    TVenAfterScroll();
  };
  TVen->OnDeleteError = [this](TDataSet*, EDatabaseError&, TDataAction& Action) {
    TDatabase* db = TVen->Database();
    if (FExcluindo && db->InTransaction())
      db->Rollback();
    FExcluindo = false;
    Action = daFail;
  };
  TVen->AfterScroll = [this](TDataSet*) { TVenAfterScroll(); };

  TVenVal =
      FunConsulta(this, "TVenVal",
                  QStringLiteral(
                      "SELECT * FROM TVENVAL WHERE CODCOLIGADA = :CODCOLIGADA AND CODVEN = :CODVEN ORDER BY CODFILIAL, "
                      "CODCCUSTO"));
  TVenVal->BeforeOpen = [this](TDataSet*) { Parametros(TVenVal); };
  // a value goes with a staff member already written
  TVenVal->BeforeInsert = [this](TDataSet*) {
    if (TVen->State() == dsInsert)
      TVen->Post();
  };
  TVenVal->OnNewRecord = [this](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    D->FieldByName(QStringLiteral("CODVEN"))->SetAsString(TVen->FieldByName(QStringLiteral("CODVEN"))->AsString());
  };
  TVenCompl =
      FunConsulta(this, "TVenCompl",
                  QStringLiteral("SELECT * FROM TVENCOMPL WHERE CODCOLIGADA = :CODCOLIGADA AND CODVEN = :CODVEN"));
  TVenCompl->BeforeOpen = [this](TDataSet*) { Parametros(TVenCompl); };
  TVenCompl->OnNewRecord = [this](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    D->FieldByName(QStringLiteral("CODVEN"))->SetAsString(TVen->FieldByName(QStringLiteral("CODVEN"))->AsString());
    ForEachSQLRecord(QStringLiteral("SELECT NOMECOLUNA, VALORDEFAULT FROM GDEFCOMPL WHERE CODCOLIGADA = :1 AND "
                                    "TABDADOS = 'TVENCOMPL'"),
                     {CurrentCodColigada()}, [D](TDataSet* Def) {
                       const QString valor = Def->Fields(1)->AsString();
                       if (TField* f = D->FindField(Def->Fields(0)->AsString().trimmed()); f && !valor.isEmpty())
                         f->SetAsString(valor);
                     });
  };
}

TdmFun::~TdmFun()
{
  if (dmFun == this)
    dmFun = nullptr;
}

void TdmFun::Abre()
{
  if (!TVen->Active())
    TVen->Open();
}

void TdmFun::Parametros(TQXSQuery* Q)
{
  const bool tem = TVen->Active() && !TVen->IsEmpty() && TVen->State() != dsInsert;
  Q->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  Q->ParamByName(QStringLiteral("CODVEN"))
      ->SetAsString(tem ? TVen->FieldByName(QStringLiteral("CODVEN"))->AsString() : QString());
}

void TdmFun::Reabre(TQXSQuery* Q)
{
  if (Q->Active()) {
    Q->Close();
    Q->Open();
  }
}

void TdmFun::TVenAfterScroll()
{
  if (TVen->State() == dsInsert)
    return;
  Reabre(TVenCompl);
  Reabre(TVenVal);
}

void TdmFun::TVenNewRecord(TDataSet* D)
{
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  for (const char* c : {"COMISSAO1", "COMISSAO2", "COMISSAO3", "DESCMAXIMO"})
    D->FieldByName(QString::fromLatin1(c))->SetAsFloat(0);
  for (const char* c : {"VENDECOMPRA", "INATIVO", "IDFUNCIONARIO"})
    D->FieldByName(QString::fromLatin1(c))->SetAsInteger(0);
}

void TdmFun::TVenBeforePost(TDataSet* D)
{
  TField* codigo = D->FieldByName(QStringLiteral("CODVEN"));
  if (codigo->AsString() != codigo->AsString().trimmed())
    codigo->SetAsString(codigo->AsString().trimmed());
  TField* id = D->FieldByName(QStringLiteral("IDFUNCIONARIO"));
  if (id->AsInteger() == 0)
    id->SetAsInteger(
        QXSAutoInc()->NextValueFor(CurrentCodColigada(), QStringLiteral("T"), QStringLiteral("IDFUNCIONARIO")));
}

void TdmFun::TVenBeforeDelete(TDataSet* D)
{
  const QString codigo = D->FieldByName(QStringLiteral("CODVEN"))->AsString();
  const int coligada = D->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
  for (TQXSQuery* l : {TVenCompl, TVenVal})
    if (FunEditando(l))
      l->Cancel();
  TDatabase* db = TVen->Database();
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  try {
    for (const char* t : {"TVENVAL", "TVENCOMPL"})
      ExecSQLCommandDB(
          db,
          QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = :CodColigada AND CODVEN = :CodVen").arg(QLatin1String(t)),
          {coligada, codigo});
  } catch (const EDatabaseError& e) {
    if (db->InTransaction())
      db->Rollback();
    throw Exception(QStringLiteral("Não foi possível excluir o funcionário selecionado.\r%1").arg(e.Message()));
  }
  FExcluindo = propria;
}

void TdmFun::GravaAlteracoes()
{
  for (TQXSQuery* q : {TVen, TVenVal, TVenCompl})
    if (q->Active() && FunEditando(q))
      q->Post();
}

void TdmFun::DescartaAlteracoes()
{
  for (TQXSQuery* q : {TVenVal, TVenCompl, TVen})
    if (q->Active() && FunEditando(q))
      q->Cancel();
}

int TdmFun::CopiaFuncionarios(int Para, bool Todos, bool Sobrescreve)
{
  Abre();
  const int de = CurrentCodColigada();
  {
    auto origem =
        OpenSQLQuery(QStringLiteral("SELECT MASCVENDEDOR, USARELACVENDFILIAL FROM zPAR WHERE CODCOLIGADA = :1"), {de});
    const QString mascara = origem->Eof() ? QString() : origem->Fields(0)->AsString();
    const int relacao = !origem->Eof() && origem->Fields(1)->AsInteger() == 1 ? 1 : 0;
    if (OpenSQLQuery(QStringLiteral("SELECT 1 FROM zPAR (NOLOCK) WHERE CODCOLIGADA = :CODCOLIGADA AND "
                                    "COALESCE(MASCVENDEDOR, '') = :MASCVENDEDOR AND COALESCE(USARELACVENDFILIAL, 0) = "
                                    ":UsaRelacVendFilial"),
                     {Para, mascara, relacao})
            ->Eof()) {
      TCacheParItemGerais* p = ParametrosGeraisAtuais();
      const QString nome = p ? p->NomeFuncionario() : QStringLiteral("Funcionários");
      throw Exception(QStringLiteral("Impossível copiar %1 entre as coligadas %2 e %3.\r\nParâmetros de %1 deve ser "
                                     "igual nas coligadas.")
                          .arg(nome)
                          .arg(de)
                          .arg(Para));
    }
  }
  return CopiaCodigosColigada(TVen, QStringLiteral("TVEN"), QStringLiteral("CODVEN"), Para, Todos, Sobrescreve);
}
