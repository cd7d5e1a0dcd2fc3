/*
 * Loads the representatives of the current company and keeps four dependent queries in step with
 * the selected one. Scrolling TRpr reloads the dependants except during an insert, posting trims
 * the code before the row is stored, and deleting goes through ExcluiDependentes, whose result
 * stays in FExcluindo. The copy to another company compares masks first and then uses one
 * transaction per representative, so a failure leaves the earlier copies committed. Abre must have
 * opened TRpr before its records are read.
 */
#include "MDdmRpr.h"
#include "MDdmTabFat.h"
#include "MDContabParam.h"
#include "MDdmTransp.h"
#include "MDuMensagens.h"
#include "MDuTrataErro.h"
#include "PEuParam.h"
#include "MDParametros.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSCampoCalculado.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"

// Points to the module created last, and is null again once that one is destroyed.
TdmRpr* dmRpr = nullptr;

namespace {

bool RprEditando(TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

// Refuses values above 100 on validation: 100 and null pass, 100.5 throws Mensagem. The text is
// captured by copy because the handler outlives this call.
void RprPercentual(TField* F, const QString& Mensagem)
{
  F->OnValidate = [Mensagem](TField* Sender) {
    if (!Sender->IsNull() && Sender->AsFloat() > 100)
      throw Exception(Mensagem);
  };
}

}  // namespace

TdmRpr::TdmRpr(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmRpr"));
  dmRpr = this;
  TRpr = ConsultaCadastro(this, "TRpr",
                          QStringLiteral("SELECT * FROM TRPR WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODRPR"));
  // The company is read at each opening, so reopening the query follows a change of the current
  // company.
  TRpr->BeforeOpen = [this](TDataSet*) {
    TRpr->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  // Set on the fields of the dataset just opened, and set again each time it is reopened.
  TRpr->AfterOpen = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->Visible = false;
    D->FieldByName(QStringLiteral("CODRPR"))->Required = true;
    RprPercentual(D->FieldByName(QStringLiteral("PERCENTCOMISSAO")),
                  QStringLiteral("Percentual da comissão não poderá ser superior a 100%. "));
    RprPercentual(D->FieldByName(QStringLiteral("PERCENTREPASSE")),
                  QStringLiteral("Percentual de repasse não poderá ser superior a 100%. "));
  };
  TRpr->OnNewRecord = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    D->FieldByName(QStringLiteral("PERCENTCOMISSAO"))->SetAsFloat(0);
    D->FieldByName(QStringLiteral("FATCLIENTEDIRETO"))->SetAsInteger(1);
    D->FieldByName(QStringLiteral("PERCENTREPASSE"))->SetAsFloat(0);
    D->FieldByName(QStringLiteral("INATIVO"))->SetAsInteger(0);
  };
  TRpr->BeforePost = [this](TDataSet* D) { TRprBeforePost(D); };
  TRpr->AfterPost = [this](TDataSet*) { TRprAfterPost(); };
  TRpr->BeforeDelete = [this](TDataSet* D) { TRprBeforeDelete(D); };
  // The address of FExcluindo is handed over here, while TRprBeforeDelete fills it later; the two
  // must keep using the same member.
  LigaFimExclusao(TRpr, &FExcluindo, [this] { TRprAfterScroll(); });
  TRpr->AfterScroll = [this](TDataSet*) { TRprAfterScroll(); };

  TRprCompl = ConsultaDependente(this, "TRprCompl", QStringLiteral("TRPRCOMPL"), TRpr, QStringLiteral("CODRPR"));

  const TLinksContabeis links =
      CriaLinksContabeis(this, TRpr, QStringLiteral("CODRPR"), QStringLiteral("TRPRCONT"), QStringLiteral("TRPRRAT"),
                         QStringLiteral("TIPO"), QStringLiteral("IDRPRCONT"),
                         {QStringLiteral("qRprContDeb"), QStringLiteral("qRprContCred"), QStringLiteral("qRprRat")});
  qRprContDeb = links.Deb;
  qRprContCred = links.Cred;
  qRprRat = links.Rat;
}

TdmRpr::~TdmRpr()
{
  // A newer module may have taken the global over; only the registered one clears it.
  if (dmRpr == this)
    dmRpr = nullptr;
}

void TdmRpr::Abre()
{
  if (!TRpr->Active())
    TRpr->Open();
}

void TdmRpr::TRprAfterScroll()
{
  // A representative still being inserted has no stored dependants, so there is nothing to reload
  // for it.
  if (TRpr->State() == dsInsert)
    return;
  for (TQXSQuery* q : {TRprCompl, qRprContDeb, qRprContCred, qRprRat})
    ReabreConsulta(q);
}

void TdmRpr::TRprBeforePost(TDataSet* D)
{
  // The code is written back only when trimming changes it, so an unchanged code is not assigned
  // again: " 001 " becomes "001", "001" is left alone. ConfereCGCPais runs afterwards and an
  // exception from it stops the post.
  TField* codigo = D->FieldByName(QStringLiteral("CODRPR"));
  if (codigo->AsString() != codigo->AsString().trimmed())
    codigo->SetAsString(codigo->AsString().trimmed());
  ConfereCGCPais(D);
}

void TdmRpr::TRprAfterPost() { GaranteComplPadrao(TRprCompl, QStringLiteral("TRPRCOMPL")); }

void TdmRpr::TRprBeforeDelete(TDataSet* D)
{
  const QString codigo = D->FieldByName(QStringLiteral("CODRPR"))->AsString();
  const int coligada = D->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
  // Half-typed dependent rows are dropped first, so none of them can be posted for a
  // representative that is going away.
  for (TQXSQuery* l : {TRprCompl, qRprContDeb, qRprContCred, qRprRat})
    if (RprEditando(l))
      l->Cancel();
  // The apportionment is listed before the accounts it belongs to.
  FExcluindo = ExcluiDependentes(TRpr->Database(),
                                 {QStringLiteral("TRPRRAT"), QStringLiteral("TRPRCONT"), QStringLiteral("TRPRCOMPL")},
                                 QStringLiteral("CODRPR"), coligada, codigo,
                                 QStringLiteral("Não foi possível excluir o representante selecionado."));
}

void TdmRpr::PostCompl()
{
  // Does nothing when the query is closed or merely browsing, so callers need not test its state.
  if (TRprCompl->Active() && RprEditando(TRprCompl))
    TRprCompl->Post();
}

void TdmRpr::VerificaParametrosCopia(int Para)
{
  const int de = CurrentCodColigada();
  const auto recusa = [&] {
    throw Exception(QStringLiteral("Impossível copiar representante entre as coligadas %1 e %2.\r\nParâmetros do "
                                   "Representante e Máscara das Tabelas Opcionais devem ser iguais nas coligadas.")
                        .arg(de)
                        .arg(Para));
  };
  // A current company without a zPAR row counts as having an empty mask. It then matches a target
  // whose mask is null or empty, but a target with no zPAR row at all is refused.
  auto origem = OpenSQLQuery(QStringLiteral("SELECT MASCTABREPRES FROM zPAR WHERE CODCOLIGADA = :1"), {de});
  const QString mascara = origem->Eof() ? QString() : origem->Fields(0)->AsString();
  if (OpenSQLQuery(QStringLiteral("SELECT 1 FROM zPAR (NOLOCK) WHERE (CODCOLIGADA = :CODCOLIGADA) AND "
                                  "(COALESCE(MASCTABREPRES, '') = :MASCTABREPRES)"),
                   {Para, mascara})
          ->Eof())
    recusa();
  // Without these parameters the optional tables are not compared, and the representative's mask
  // alone decides.
  TPECXParametros* p = ParametrosPecuno();
  if (!p)
    return;
  const bool usa[] = {p->UsarTabOp1, p->UsarTabOp2, p->UsarTabOp3, p->UsarTabOp4, p->UsarTabOp5};
  const QString masc[] = {p->MascaraTB1, p->MascaraTB2, p->MascaraTB3, p->MascaraTB4, p->MascaraTB5};
  // Tables 1 to 5 are looked up under ID 3, 6, 9, 12 and 15: for n = 1, ID 6 is compared with
  // MascaraTB2. Tables the current company does not use are skipped, whatever their masks.
  for (int n = 0; n < 5; ++n)
    if (usa[n] && OpenSQLQuery(QStringLiteral("SELECT 1 FROM FPARAM (NOLOCK) WHERE (CODCOLIGADA = :CODCOLIGADA) AND "
                                              "(ID = :ID) AND (TEXTO = :MASCARATB)"),
                               {Para, 3 * (n + 1), masc[n]})
                      ->Eof())
      recusa();
}

bool TdmRpr::CopiaRepresentante(const QString& Codigo, int Para, bool Sobrescreve)
{
  const int de = CurrentCodColigada();
  TDatabase* db = TRpr->Database();
  QStringList tabelas;
  {
    // The codes are copied into tabelas and the query is released by the end of the block, before
    // the transaction starts. A code missing from the current company counts as done, not as a
    // failure.
    auto r = OpenSQLQuery(
        QStringLiteral("SELECT CODTB1PCN, CODTB2PCN, CODTB3PCN, CODTB4PCN, CODTB5PCN FROM TRPR WHERE CODCOLIGADA = :1 "
                       "AND CODRPR = :2"),
        {de, Codigo});
    if (r->Eof())
      return true;
    for (int n = 0; n < 5; ++n)
      tabelas << r->Fields(n)->AsString();
  }
  db->StartTransaction();
  // Names the optional table being copied, so that the handler below can tell its failure from one
  // of the representative itself.
  QString tabela;
  try {
    // The optional tables go first, so that the rows the representative names are in the target
    // when it arrives. For n = 2, the third code is copied in FTB3 by CODTB3PCN; blank codes are
    // skipped.
    for (int n = 0; n < 5; ++n) {
      if (tabelas.at(n).trimmed().isEmpty())
        continue;
      tabela = QStringLiteral("FTB%1").arg(n + 1);
      CopiaRegistroColigada(db, tabela, QStringLiteral("CODTB%1PCN").arg(n + 1), tabelas.at(n), de, Para, Sobrescreve);
    }
    // From here on an error belongs to the representative, and the handler takes the
    // TrataErroCopia branch.
    tabela.clear();
    CopiaRegistroColigada(db, QStringLiteral("TRPR"), QStringLiteral("CODRPR"), Codigo, de, Para, Sobrescreve);
    db->Commit();
    return true;
  } catch (const EDatabaseError& e) {
    if (db->InTransaction())
      db->Rollback();
    if (!tabela.isEmpty())
      throw Exception(QStringLiteral("Erro na cópia da tabela %1.\r\nMensagem original: %2").arg(tabela, e.Message()));
    TrataErroCopia(Codigo, QStringLiteral("Erro na cópia de representante.\r\nMensagem original: %1").arg(e.Message()),
                   QStringLiteral("TRPR"));
  }
}

int TdmRpr::CopiaRepresentantes(int Para, bool Todos, bool Sobrescreve)
{
  // TRpr has to be open because the single copy takes its code from the current record.
  Abre();
  VerificaParametrosCopia(Para);
  // The codes are gathered before the first copy, so no listing is being read while the copies
  // write. An empty TRpr leaves the list empty and the answer is 0.
  QStringList codigos;
  if (Todos)
    ForEachSQLRecord(QStringLiteral("SELECT CODRPR FROM TRPR WHERE CODCOLIGADA = :1 ORDER BY CODRPR"),
                     {CurrentCodColigada()}, [&](TDataSet* D) { codigos << D->Fields(0)->AsString(); });
  else if (!TRpr->IsEmpty())
    codigos << TRpr->FieldByName(QStringLiteral("CODRPR"))->AsString();
  int falhas = 0;
  for (const QString& c : codigos) {
    try {
      // EAbort ends the whole run, hence its handler stands before the general one, which counts
      // the failure, shows it and goes on.
      CopiaRepresentante(c, Para, Sobrescreve);
    } catch (const EAbort&) {
      throw;
    } catch (const Exception& e) {
      ++falhas;
      MensagemErro(e.Message());
    }
  }
  return falhas;
}
