/*
 * Connects the header and item datasets of a movement to the rules of its type. Dataset events
 * call short handlers, which check rights, fill defaults or keep items consistent by passing the
 * datasets to the header service and the item service it owns. Those services, the operation mode
 * and the insert permission are the state the handlers share. A type must be set before events
 * that need its rules can run, since asking for a missing type raises.
 */
#include "MDMovimentoServico.h"
#include "MDCacheTMV.h"
#include "MDDadosApp.h"
#include "MDItmMovService.h"
#include "MDMovService.h"
#include "MDParametros.h"
#include "QXSCopyRecord.h"
#include "MDMovRegras.h"
#include "db/TDataSet.h"
#include "db/TField.h"

namespace {

// Reads NULL as 0, so a header without a printed or e-mailed mark counts as neither.
int MovServicoInteiro(TDataSet* DataSet, const char* Campo)
{
  TField* f = DataSet->FieldByName(QLatin1String(Campo));
  return f->IsNull() ? 0 : f->AsInteger();
}

}  // namespace

TMovimentoServico::TMovimentoServico(TdmMovimentoI* Modulo)
    : FModulo(Modulo), FMovService(std::make_unique<TMovService>())
{}

TMovimentoServico::~TMovimentoServico() = default;

int TMovimentoServico::TipoLocalPrestacao() const
{
  // A movement tied to a project gets 0, whatever its type; otherwise the type decides between 1
  // and 2.
  if (!FModulo->TMov()->FieldByName(QStringLiteral("IDPRJ"))->IsNull())
    return 0;
  return RegraLocalPrestacao();
}

int TMovimentoServico::RegraLocalPrestacao() const { return FMovService->Tmv()->ExigeCfo() ? 1 : 2; }

// The handlers capture this object, so it must exist for as long as the datasets can fire them.
// The two field handlers also need IDPRD and IDNAT to be present already.
void TMovimentoServico::LigaEventos()
{
  TDataSet* header = FModulo->TMov();
  TDataSet* items = FModulo->TItmMov();
  header->BeforeInsert = [this](TDataSet*) { AntesIncluirCabecalho(); };
  header->OnNewRecord = [this](TDataSet*) { NovoCabecalho(); };
  items->BeforeInsert = [this](TDataSet*) { AntesIncluirItem(); };
  items->OnNewRecord = [this](TDataSet*) { NovoItem(); };
  items->BeforePost = [this](TDataSet*) { AntesGravarItem(); };
  items->AfterPost = [this](TDataSet*) { AposGravarItem(FModulo->TMov(), FModulo->TItmMov()); };
  items->AfterDelete = [this](TDataSet*) { RenumeraItens(); };
  items->FieldByName(QStringLiteral("IDPRD"))->OnChange = [this](TField*) { ProdutoEscolhido(); };
  header->FieldByName(QStringLiteral("IDNAT"))->OnChange = [this](TField*) { NaturezaAlterada(); };
}

void TMovimentoServico::DefineTipoMovimento(const QString& CodTmv, int CodFilial)
{
  TDataSet* header = FModulo->TMov();
  TDataSet* items = FModulo->TItmMov();
  // The type comes first, as all the rules applied below are read from it.
  FMovService->SetTipoMovimento(CodTmv);
  if (CodFilial != FMovService->Filial())
    FMovService->SetFilial(CodFilial);
  ReabreCabecalho(header);
  FMovService->DefineObrigatorios(header);
  FMovService->ItmMovService()->DefineObrigatorios(header, items);
  // A named object, so it lasts until the method returns, including the early return below.
  const TControlesDesligados controles(header);
  FMovService->DefineSomenteLeitura(header);
  FMovService->DefineVisiveis(header);
  DefineCamposServico(header);
  FMovService->DefineRotulos(header);
  // An inactive service stops after the header's basic rules; location, advance and item rules are
  // applied when it is active.
  if (!FAtivo)
    return;
  FMovService->DefineLocalObrigatorio(header);
  FMovService->DefineVisiveisLocalAdiantamento(header);
  FMovService->DefineAdiantamentoSomenteLeitura(header);
  FMovService->ItmMovService()->DefineSomenteLeitura(header, items);
  DefineCamposItemServico(items);
  FMovService->ItmMovService()->DefineVisiveis(header, items);
}

void TMovimentoServico::AntesIncluirCabecalho() { FMovService->PodeIncluir(FModoOperacao); }

void TMovimentoServico::NovoCabecalho()
{
  TDataSet* header = FModulo->TMov();
  // Must live through all the writes below, which fill fields the type may have made read-only.
  const TSemSomenteLeitura livre(header);
  SetFieldValueVariant(header->FieldByName(QStringLiteral("CODCOLIGADA")), MdDadosApp()->GetCodColigada());
  SetFieldValueVariant(header->FieldByName(QStringLiteral("IDMOV")), FMovService->NovoIdMov());
  FMovService->PreencheDefaults(header, FModoOperacao);
  DefaultsServico(header);
}

void TMovimentoServico::AntesIncluirItem()
{
  TDataSet* header = FModulo->TMov();
  // The state tells a header still being inserted from one being edited, and so which right
  // PodeAlterar asks for.
  const bool novo = header->State() == dsInsert;
  if (!FMovService->PodeAlterar(FModoOperacao, MovServicoInteiro(header, "MOVIMPRESSO"),
                                MovServicoInteiro(header, "STSEMAIL"), novo))
    Abort();
  if (!FPermiteInserirItem)
    throw EExceptionMov(QStringLiteral("Não é permitido inserir ou excluir item de movimento!"));
  FMovService->ItmMovService()->ConsisteInclusaoItem(header, FModulo->TItmMov(), FModulo->TItmMovGrade(),
                                                     FModoOperacao);
}

void TMovimentoServico::NovoItem()
{
  TItmMovService* itens = FMovService->ItmMovService();
  // Set before the defaults run, so that the item service can call back for the item's number
  // while filling the new item.
  itens->OnNovoItem = [this](TDataSet* Items) { NumeraItem(Items); };
  itens->PreencheDefaults(FModulo->TMov(), FModulo->TItmMov());
}

void TMovimentoServico::AntesGravarItem()
{
  TItmMovService* itens = FMovService->ItmMovService();
  itens->ConsisteDataEntrega(FModulo->TMov(), FModulo->TItmMov(), FModoOperacao);
  itens->AtualizaQuantidades(FModulo->TMov(), FModulo->TItmMov(), FModoOperacao);
}

void TMovimentoServico::ProdutoEscolhido() { FMovService->ItmMovService()->CopiaDescontoProduto(FModulo->TItmMov()); }

void TMovimentoServico::NaturezaAlterada()
{
  // Messages are refilled only for a user's change of nature, under the same parameter and type
  // switch that PreencheDefaults tests. An emptied nature keeps the messages already there.
  if (FModoOperacao == moProcessamento)
    return;
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (!p || !p->VinculaNatMen())
    return;
  if (!TRegraTMV(FMovService->Tmv()).Ligado("USARELACNATMEN"))
    return;
  TField* natureza = FModulo->TMov()->FieldByName(QStringLiteral("IDNAT"));
  if (natureza->IsNull())
    return;
  FMovService->PreencheMensagensNatureza(FModulo->TMov(), natureza->AsInteger());
}

void TMovimentoServico::IniciaRecalculo()
{
  TDataSet* header = FModulo->TMov();
  // The dates are written to fields, which needs a dataset in edit or insert state; a header
  // already in one of them is not put into edit again.
  if (header->State() != dsEdit && header->State() != dsInsert)
    header->Edit();
  FMovService->AtualizaDataMovimento(header);
}

void TMovimentoServico::RenumeraItens()
{
  TDataSet* items = FModulo->TItmMov();
  FMovService->ItmMovService()->RenumeraItens(items);
  // the item handlers stay off while the flags are set again
  auto antesEditar = std::move(items->BeforeEdit);
  auto antesGravar = std::move(items->BeforePost);
  // Cleared explicitly, because a moved-from handler is not guaranteed to be empty.
  items->BeforeEdit = nullptr;
  items->BeforePost = nullptr;
  try {
    FMovService->ItmMovService()->DefineObrigatorios(FModulo->TMov(), items);
  } catch (...) {
    // The handlers go back on failure too; otherwise later items would be stored without their
    // checks.
    items->BeforeEdit = std::move(antesEditar);
    items->BeforePost = std::move(antesGravar);
    throw;
  }
  items->BeforeEdit = std::move(antesEditar);
  items->BeforePost = std::move(antesGravar);
}

// The module keeps no mode or type of its own; these calls read and write the service's.
quint8 TdmMovimentoI::GetModoOperacao() const { return Servico()->GetModoOperacao(); }

void TdmMovimentoI::SetModoOperacao(quint8 Modo) { Servico()->SetModoOperacao(Modo); }

QString TdmMovimentoI::GetCodTmv() const { return Servico()->MovService()->CodTmv(); }

TTMV* TdmMovimentoI::GetTmv() const { return Servico()->MovService()->Tmv(); }
