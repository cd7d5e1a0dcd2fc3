// The movement service: payments of the movement, the fields that affect its financial
// entries and the answers given to the customer checks and budget warnings.
#include "MDCacheTMV.h"
#include "MDMovService.h"
#include "MDMovimentoServ.h"
#include "MDParametros.h"
#include "MDServicosOutrosModulos.h"
#include "MDuMovUtil.h"
#include "PEuConsisteCliFor.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "QXSDataSetState.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "ui/Dialogs.h"

// Generates the payment rows of a movement, keeps the list of fields that affect its financial
// entries, and wires the dialogs that answer customer checks and budget warnings. Payments come
// either one per item or one per instalment of the payment condition, and are appended to the
// payment dataset. The state declared here is created on first use through Satelites() and shared
// by these methods. Handlers are set by the Conecta methods and cleared by their Desconecta
// counterparts; ConsisteCliForMovimento relies on them being set but does not set them itself.
struct TMovimentoServ::TEstadoSatelites {
  QString CamposAfetamLancamento;
  std::unique_ptr<TConsisteCliFor> ConsisteCliFor;
  // On while the items of a related movement are removed.
  bool RemovendoItensRelacionados = false;
};

TMovimentoServ::TEstadoSatelites& TMovimentoServ::Satelites() const
{
  // Built on first access, even from const methods, so no caller has to test for null. The
  // shared_ptr can hold a type that is complete only in this source file.
  if (!FSatelites)
    FSatelites = std::make_shared<TEstadoSatelites>();
  return *FSatelites;
}

bool TMovimentoServ::RemovendoItensMovRelacionado() const { return Satelites().RemovendoItensRelacionados; }

void TMovimentoServ::SetRemovendoItensMovRelacionado(bool Valor) { Satelites().RemovendoItensRelacionados = Valor; }

namespace {

// A missing column and a null value both come back as an invalid QDateTime, so callers need only
// test isValid().
QDateTime PagData(const TDataSet* D, const char* Campo)
{
  const TField* f = D->FindField(QLatin1String(Campo));
  return f && !f->IsNull() ? f->AsDateTime() : QDateTime();
}

}  // namespace

// Appends one payment per item, priced by CalculaPrecoItem and due on the item's delivery date.
// Payment rows already in the dataset are kept. The item cursor is moved by the loop, so its saved
// state is put back on both the normal and the failing path.
void TMovimentoServ::GeraPagamentosPorEntrega(int IdFormaPagto)
{
  TDataSet* itens = DataSet(mcTItmMov);
  TDataSet* pag = DataSet(mcTPagamento);
  TItensDataSetProps estado;
  SaveDataSetState(estado, itens, false, true, false);
  try {
    for (itens->First(); !itens->Eof(); itens->Next()) {
      const Currency valor = CalculaPrecoItem(itens, FTmv);
      const QDateTime entrega = PagData(itens, "DATAENTREGA");
      pag->Append();
      pag->FieldByName(QStringLiteral("IDFORMAPAGTO"))->SetAsInteger(IdFormaPagto);
      // An item without a delivery date still gets its payment; only the due date is left
      // unassigned.
      if (entrega.isValid())
        pag->FieldByName(QStringLiteral("DATAVENCIMENTO"))->SetAsDateTime(entrega);
      pag->FieldByName(QStringLiteral("VALOR"))->SetAsCurrency(valor);
      pag->Post();
    }
  } catch (...) {
    // The failure may come before Append, for instance while pricing the item, and then there is
    // no pending row to cancel. Payments posted for earlier items stay.
    if (pag->State() == dsInsert)
      pag->Cancel();
    RestoreDataSetState(estado, itens, false, false);
    throw;
  }
  RestoreDataSetState(estado, itens, false, false);
}

// Fills the condition from the header, lets CalculaParcelasCondicao split the net value, and posts
// one payment per instalment returned.
void TMovimentoServ::GeraPagamentosCondicao(int IdFormaPagto)
{
  TDataSet* cab = DataSet(mcTMov);
  TDataSet* pag = DataSet(mcTPagamento);
  const QString codTmv = cab->FieldByName(QStringLiteral("CODTMV"))->AsString();
  TCondicaoPagamentoMov c;
  c.PagRec = codTmv.startsWith(u'1') ? 2 : 1;
  c.CodCpg = cab->FieldByName(QStringLiteral("CODCPG"))->AsString();
  c.CodColCfo = cab->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger();
  c.CodCfo = cab->FieldByName(QStringLiteral("CODCFO"))->AsString();
  c.Valor = cab->FieldByName(QStringLiteral("VALORLIQUIDO"))->AsCurrency();
  c.Pagar = codTmv.startsWith(u'1');
  const QString letra = TextoTmv("DATABASEVENCLAN").left(1);
  QDateTime base = PagData(cab, "DATAEMISSAO");
  const char* coluna = letra == u"D"   ? "DATAEXTRA1"
                       : letra == u"G" ? "DATAENTREGA"
                       : letra == u"S" ? "DATASAIDA"
                       : letra == u"X" ? "DATAEXTRA2"
                                       : nullptr;
  if (coluna) {
    if (const QDateTime d = PagData(cab, coluna); d.isValid())
      base = d;
  } else if (letra == u"I")
    base = QDateTime(GetServerDateTime().date(), QTime(0, 0));
  c.DataBase = base.date();
  const QList<TParcelaMov> parcelas = CalculaParcelasCondicao(c);
  for (const TParcelaMov& p : parcelas) {
    pag->Append();
    try {
      pag->FieldByName(QStringLiteral("IDFORMAPAGTO"))->SetAsInteger(IdFormaPagto);
      pag->FieldByName(QStringLiteral("DATAVENCIMENTO"))->SetAsDateTime(QDateTime(p.Vencimento, QTime(0, 0)));
      pag->FieldByName(QStringLiteral("VALOR"))->SetAsCurrency(p.Valor);
      pag->Post();
    } catch (...) {
      pag->Cancel();
      throw;
    }
  }
}

void TMovimentoServ::DescricaoFormaPagamento(int IdFormaPagto, QString& Texto)
{
  Texto =
      ExecSQLValor(QStringLiteral("SELECT DESCFORMAPAGTO FROM TFORMAPAGTO WHERE CODCOLIGADA=:1 AND IDFORMAPAGTO=:2"),
                   {GetCodColigada(), IdFormaPagto}, QString())
          .toString();
}

// Rebuilds the whole cached list; until this runs, CamposAfetamLancamento() returns an empty
// string. The general list must be empty or end in a semicolon, or the first name added would fuse
// with its last entry.
void TMovimentoServ::MontaCamposAfetamLancamento()
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  QString lista = p ? p->CamposAfetamLancamento() : QString();
  QStringList letras;
  for (const char* c : {"DATABASEVENCLAN", "DATAEMISSAOLAN", "DATAPREVISAOLAN", "DATA1LAN", "DATA2LAN", "DATA3LAN"})
    letras << TextoTmv(c);
  const struct {
    const char* Letra;
    const char* Campo;
  } datas[] = {
      {"D", "DATAEXTRA1;"}, {"X", "DATAEXTRA2;"}, {"E", "DATAEMISSAO;"}, {"G", "DATAENTREGA;"}, {"S", "DATASAIDA;"}};
  // Each column is added at most once, however many parameters use its letter, and in table order.
  // A general list of "CODCPG;" with letters G and E gives "CODCPG;DATAEMISSAO;DATAENTREGA;".
  for (const auto& d : datas)
    if (letras.contains(QLatin1String(d.Letra)))
      lista += QLatin1String(d.Campo);
  Satelites().CamposAfetamLancamento = lista;
}

QString TMovimentoServ::CamposAfetamLancamento() const { return Satelites().CamposAfetamLancamento; }

// Compares whole entries, ignoring case, so DATAEXTRA1 does not match an entry DATAEXTRA10.
// Entries are not trimmed, and an empty Campo matches nothing.
bool TMovimentoServ::CampoNaLista(const QString& Campo, const QString& Lista)
{
  const QStringList entradas = Lista.split(u';');
  for (const QString& e : entradas)
    if (!e.isEmpty() && e.compare(Campo, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// The checker stays owned by the satellite state; callers must not delete the pointer.
TConsisteCliFor* TMovimentoServ::ConsistenciaCliente()
{
  std::unique_ptr<TConsisteCliFor>& c = Satelites().ConsisteCliFor;
  if (!c)
    c = std::make_unique<TConsisteCliFor>();
  return c.get();
}

void TMovimentoServ::ConectaConsistenciaCliente()
{
  TConsisteCliFor* c = ConsistenciaCliente();
  // Builds one handler per message. The parameter is read when the question arises, not when the
  // handler is connected: A shows the message and answers 7, while other values answer 6 silently.
  // Keeping only the pointer works because the messages are string literals, which live as long as
  // the program.
  auto aviso = [this](const char* Mensagem) {
    return [this, Mensagem](int& Resposta) {
      Resposta = 6;
      if (TextoTmv("AVICREDITOCLIFOR").left(1) == u"A") {
        MessageDlg(QString::fromUtf8(Mensagem), mtWarning, mbOK);
        Resposta = 7;
      }
    };
  };
  c->OnSemCredito = aviso("O Limite de Crédito do Cliente foi atingido.");
  c->OnCliForBloqueado = aviso("O cliente está bloqueado.");
  c->OnEmAtraso = aviso("O cliente possui lançamentos em atraso.");
  c->OnCadastroVencido = aviso("O Cliente está com o cadastro vencido.");
  c->OnDesbloqueioPorSenha = [](const QString& Mensagem, int& Resposta) {
    Resposta = LiberaBloqueioCliente(Mensagem, 0) ? 7 : 6;
  };
}

void TMovimentoServ::ConsisteCliForMovimento()
{
  // movements made by program have no one to answer the checker's questions
  if (!EdicaoInterativa())
    return;
  const QString modo = TextoTmv("AVICREDITOCLIFOR").left(1).toUpper();
  if (modo != u"A" && modo != u"B")
    return;
  TDataSet* cab = DataSet(mcTMov);
  const QString cfo = cab->FieldByName(QStringLiteral("CODCFO"))->AsString();
  if (cfo.isEmpty())
    return;
  TConsisteCliFor* c = ConsistenciaCliente();
  // The same checker object serves successive calls, so its inputs are set again before each
  // Consiste.
  c->PagRec = GetCodTmv().startsWith(u'1') ? 2 : 1;
  c->Valor = cab->FieldByName(QStringLiteral("VALORLIQUIDO"))->AsCurrency();
  c->Consiste(cab->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger(), cfo);
}

void TMovimentoServ::DesconectaConsistenciaCliente()
{
  TConsisteCliFor* c = ConsistenciaCliente();
  c->OnSemCredito = nullptr;
  c->OnCliForBloqueado = nullptr;
  c->OnEmAtraso = nullptr;
  c->OnCadastroVencido = nullptr;
  c->OnDesbloqueioPorSenha = nullptr;
}

void TMovimentoServ::ConectaAvisosFinanceiro()
{
  // Resposta carries the message in and the dialog result out. The dialog offers only OK, so the
  // closing question is cut from the text, along with anything after it. Which question to look
  // for depends on ControlarOrcBxInc; a text without it is shown whole.
  FFinanceiro->OnAvisaOrcamentoAtingido = [](QVariant& Resposta) {
    const TPECXParametros* p = ParametrosPecuno();
    const QString pergunta = p && p->ControlarOrcBxInc != 0 ? QStringLiteral("Deseja Incluir/Alterar o lançamento?")
                                                            : QStringLiteral("Deseja Baixar o lançamento?");
    QString mensagem = Resposta.toString();
    if (const int i = mensagem.indexOf(pergunta); i >= 0)
      mensagem.truncate(i);
    Resposta = MessageDlg(mensagem, mtWarning, mbOK);
  };
  FFinanceiro->OnLiberaOrcamentoPorSenha = [](QVariant& Resposta) {
    Resposta = LiberaBloqueioCliente(Resposta.toString(), 1) ? 7 : 6;
  };
}

void TMovimentoServ::DesconectaAvisosFinanceiro()
{
  FFinanceiro->OnAvisaOrcamentoAtingido = nullptr;
  FFinanceiro->OnLiberaOrcamentoPorSenha = nullptr;
}
