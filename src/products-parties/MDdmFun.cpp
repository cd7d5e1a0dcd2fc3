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
#include "ui/Dialogs.h"

TdmFun* dmFun = nullptr;

namespace {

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
  TVen = ConsultaCadastro(this, "TVen",
                          QStringLiteral("SELECT * FROM TVEN WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODVEN"));
  CriaCampoCalculado(TVen, QStringLiteral("PERFILFRENTELOJA"), 50)->DisplayLabel =
      QStringLiteral("Perfil para Frente de Loja");
  LookPessoa = ConsultaCadastro(this, "LookPessoa", QString());
  LookPessoa->RequestLive = false;
  LookPessoa->BeforeOpen = [this](TDataSet*) { LookPessoaBeforeOpen(); };
  {
    auto* f = new TStringField(TVen);
    f->FieldName = QStringLiteral("NOMEPESSOA");
    f->setObjectName(f->FieldName);
    f->FieldKind = fkLookup;
    f->Size = 60;
    f->DisplayLabel = QStringLiteral("Pessoa");
    f->LookupDataSet = LookPessoa;
    f->KeyFields = QStringLiteral("CODPESSOA");
    f->LookupKeyFields = QStringLiteral("CODIGO");
    f->LookupResultField = QStringLiteral("NOME");
    f->SetDataSet(TVen);
  }
  TVen->BeforeOpen = [this](TDataSet*) {
    TVen->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    if (!LookPessoa->Active())
      LookPessoa->Open();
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
    D->FieldByName(QStringLiteral("CODPESSOA"))->OnChange = [this](TField* F) { TVenCODPESSOAChange(F); };
  };
  TVen->OnCalcFields = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("PERFILFRENTELOJA"))->SetAsString(PerfilFrenteLoja(D));
  };
  TVen->OnNewRecord = [this](TDataSet* D) { TVenNewRecord(D); };
  TVen->BeforePost = [this](TDataSet* D) { TVenBeforePost(D); };
  TVen->AfterPost = [this](TDataSet*) {
    FPessoaPerguntada = QVariant();
    // values typed with the row are kept for the save that follows
    for (TQXSQuery* q : {TVenCompl, TVenVal})
      if (!FunEditando(q) && !q->UpdatesPending())
        ReabreConsulta(q);
  };
  TVen->AfterInsert = [this](TDataSet*) {
    TVenVal->CancelUpdates();
    ReabreConsulta(TVenVal);
    ReabreConsulta(TVenCompl);
  };
  TVen->AfterCancel = [this](TDataSet*) { FPessoaPerguntada = QVariant(); };
  TVen->BeforeDelete = [this](TDataSet* D) { TVenBeforeDelete(D); };
  LigaFimExclusao(TVen, &FExcluindo, [this] { TVenAfterScroll(); });
  TVen->AfterScroll = [this](TDataSet*) { TVenAfterScroll(); };

  TVenVal = ConsultaDependente(this, "TVenVal", QStringLiteral("TVENVAL"), TVen, QStringLiteral("CODVEN"), true,
                               QStringLiteral("CODFILIAL, CODCCUSTO"));
  // the values wait in the cache until the staff member is saved
  TVenVal->SetCachedUpdates(true);
  TVenCompl = ConsultaDependente(this, "TVenCompl", QStringLiteral("TVENCOMPL"), TVen, QStringLiteral("CODVEN"), true);
  TVenCompl->OnNewRecord = [Chave = TVenCompl->OnNewRecord](TDataSet* D) {
    Chave(D);
    PreencheComplPadrao(D, QStringLiteral("TVENCOMPL"));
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

void TdmFun::TVenAfterScroll()
{
  FPessoaPerguntada = QVariant();
  if (TVen->State() == dsInsert)
    return;
  ReabreConsulta(TVenCompl);
  ReabreConsulta(TVenVal);
}

void TdmFun::LookPessoaBeforeOpen()
{
  if (LookPessoa->DatabaseKind() == dkOracle)
    LookPessoa->SetSQLText(
        QStringLiteral("SELECT P.CODIGO, P.NOME FROM PPESSOA P, PFUNC F WHERE P.CODIGO = F.CODPESSOA (+) AND "
                       "(((P.CODIGO IS NOT NULL) AND (F.CODPESSOA IS NULL)) OR (F.CODSITUACAO <> 'D')) ORDER BY 2"));
  else
    LookPessoa->SetSQLText(
        QStringLiteral("SELECT P.CODIGO, P.NOME FROM PPESSOA P (NOLOCK) LEFT JOIN PFUNC F (NOLOCK) ON "
                       "P.CODIGO=F.CODPESSOA WHERE (P.CODIGO IS NOT NULL AND F.CODPESSOA IS NULL) OR (F.CODSITUACAO "
                       "<> 'D') ORDER BY 2 "));
}

void TdmFun::TVenCODPESSOAChange(TField* F)
{
  // the list's search writes the person again at each key typed: one question per person
  if (F->IsNull() || !FunEditando(TVen) || F->Value() == FPessoaPerguntada)
    return;
  FPessoaPerguntada = F->Value();
  if (ConfirmaMensagem(QStringLiteral("Alterar nome de acordo com o selecionado ?")) != mrYes)
    return;
  const QVariant nome = LookPessoa->Active()
                            ? LookPessoa->Lookup(QStringLiteral("CODIGO"), F->Value(), QStringLiteral("NOME"))
                            : QVariant();
  TVen->FieldByName(QStringLiteral("NOME"))->SetAsString(nome.toString());
}

void TdmFun::TVenNewRecord(TDataSet* D)
{
  FPessoaPerguntada = QVariant();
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
  TVenVal->CancelUpdates();
  FExcluindo = ExcluiDependentes(TVen->Database(), {QStringLiteral("TVENVAL"), QStringLiteral("TVENCOMPL")},
                                 QStringLiteral("CODVEN"), coligada, codigo,
                                 QStringLiteral("Não foi possível excluir o funcionário selecionado."));
}

void TdmFun::GravaAlteracoes()
{
  for (TQXSQuery* q : {TVen, TVenVal, TVenCompl})
    if (q->Active() && FunEditando(q))
      q->Post();
  if (TVenVal->Active() && TVenVal->UpdatesPending())
    TVenVal->Database()->ApplyUpdates({TVenVal});
}

void TdmFun::DescartaAlteracoes()
{
  for (TQXSQuery* q : {TVenVal, TVenCompl, TVen})
    if (q->Active() && FunEditando(q))
      q->Cancel();
  if (TVenVal->Active() && TVenVal->UpdatesPending()) {
    TVenVal->CancelUpdates();
    ReabreConsulta(TVenVal);
  }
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
