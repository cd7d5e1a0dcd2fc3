/*
 * Turns the settings of a movement type and the module's parameters into field flags on a movement
 * header dataset: Required, ReadOnly, Visible and DisplayLabel. SetTipoMovimento has to run first,
 * because the Define methods get the type through Tmv(), which throws while there is none. They
 * write field properties and not field values, and none of them reads a property that another one
 * sets, so their order among themselves is free. Most rules rest on the type and parameters alone,
 * while those for the advance and the CTRC freight also look at amounts in the current record.
 */
#include "MDMovService.h"
#include "MDCacheTMV.h"
#include "MDFinanceiro.h"
#include "MDItmMovService.h"
#include "MDuMovUtil.h"
#include "MDMovRegras.h"
#include "MDParametros.h"

namespace {

// A header rule needs the module's parameters; without them nothing can be decided.
const TCacheParItemGerais& MovServiceParametros()
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (!p)
    throw EExceptionMov(QStringLiteral("Parâmetros gerais do módulo não encontrados."));
  return *p;
}

// Optional stock table N used in the movement header (bit 4 of its setting).
bool MovServiceTabEstoqueMov(const TCacheParItemGerais& P, int N)
{
  // N runs from 1 to 5 and indexes the array without a check, as the callers' loops assume. The
  // other bits of the setting are ignored: 6 & 4 gives 4, so the table counts as used, while 3 & 4
  // gives 0.
  const int usos[] = {P.UsaTabEstoque1(), P.UsaTabEstoque2(), P.UsaTabEstoque3(), P.UsaTabEstoque4(),
                      P.UsaTabEstoque5()};
  return (usos[N - 1] & 4) != 0;
}

// Only the addresses of the five names are collected and the chosen one is copied on return. This
// relies on the parameter accessors returning references; one that returned by value would not
// compile here.
QString MovServiceNomeTabEstoque(const TCacheParItemGerais& P, int N)
{
  const QString* nomes[] = {&P.NomeTabEstoque1(), &P.NomeTabEstoque2(), &P.NomeTabEstoque3(), &P.NomeTabEstoque4(),
                            &P.NomeTabEstoque5()};
  return *nomes[N - 1];
}

// Formato must hold exactly one %d: "CODTB%dFAT" with 3 gives CODTB3FAT. The bytes belong to the
// returned array, so a constData() taken from the temporary is valid only until the end of the
// calling expression. Keep the array in a variable if the pointer has to last longer.
QByteArray MovServiceColuna(const char* Formato, int N) { return QString::asprintf(Formato, N).toLatin1(); }

}  // namespace

TMovService::TMovService() : FItmMovService(std::make_unique<TItmMovService>()) {}

// Defaulted here rather than in the header, because destroying the owned item service through its
// smart pointer needs the complete TItmMovService type.
TMovService::~TMovService() = default;

// Keeps the code, the looked-up type and the item service in step. Changing one without the others
// would leave header and items following different types. Flags already set on a dataset are not
// touched, so the Define methods must run again after a change of type.
void TMovService::SetTipoMovimento(const QString& CodTmv)
{
  FCodTmv = CodTmv;
  FTmv = CacheTMV()->GetTMV(CodTmv);
  FItmMovService->SetTMV(FTmv);
}

void TMovService::SetFilial(int CodFilial) { FFilial = CodFilial; }

// Throws when there is no type, so callers may use the returned pointer without a null test of
// their own.
TTMV* TMovService::Tmv() const
{
  if (!FTmv)
    throw EExceptionMov(QStringLiteral("Tipo de movimento não informado."));
  return FTmv;
}

// Type and parameters are both fetched before the first field is touched, so if either is lacking
// the exception leaves the flags as they were. Each rule then assigns true or false outright,
// which clears what an earlier type had set.
void TMovService::DefineObrigatorios(TDataSet* Header)
{
  const TRegraTMV t(Tmv());
  const TCacheParItemGerais& p = MovServiceParametros();
  const auto req = [Header](const char* Campo, bool Valor) {
    CampoMov(Header, QLatin1String(Campo))->Required = Valor;
  };
  for (const char* c : {"CODCOLIGADA", "IDMOV", "CODFILIAL", "SERIE", "CODTMV", "DATAEMISSAO"})
    req(c, true);

  const bool familia32 = t.Familia("3.2");
  const QChar parte = t.Tmv()->GetTipoCfo();
  // Setting P frees the number from being required; DefineSomenteLeitura locks the field for the
  // same setting.
  req("NUMEROMOV", !t.Igual("EDICAONUMEROMOV", "P"));
  req("IDNAT", t.Usado("EDICAONATUREZA"));
  // Family 3.2 decides by FATURA, the other types by the kind from GetTipoCfo. Code and company
  // column form one key and are required together.
  const bool cfo = familia32 ? t.Inteiro("FATURA") == 1 : parte != u'E';
  req("CODCFO", cfo);
  req("CODCOLCFO", cfo);

  // TIPOTRANSFFAT counts only in family 3.2; elsewhere 0 keeps the tests for 2 and 3 false. With
  // FATURA 1, a value of 1 leaves CODCCUSTODESTINO optional and 2 makes it required.
  // DefineVisiveis repeats this condition, and the two must change together or a required field
  // could end up hidden.
  const int transf = familia32 ? t.Inteiro("TIPOTRANSFFAT") : 0;
  req("CODCCUSTODESTINO", familia32 && (t.Inteiro("FATURA") == 0 || transf == 2 || transf == 3));
  const bool usaDestino = t.Usado("EDICAOLOCALESTOQUEDESTINO");
  req("CODFILIALDESTINO", (parte == u'E' && usaDestino) || familia32);
  // A destination location is asked for only when stock is active, there is more than a single
  // location to choose from, and the type is of kind E outside family 3.2.
  req("CODLOCDESTINO", p.EstoqueAtivo() && !p.UsaLocalUnico() && parte == u'E' && !familia32 && usaDestino);

  req("DATASAIDA", t.EditaOuMostra("EDICAOSAIDA"));
  req("DATAEXTRA1", t.EditaOuMostra("EDICAODIGIT"));
  req("DATAEXTRA2", t.EditaOuMostra("EDICAODATA"));
  req("DATAENTREGA", t.EditaOuMostra("EDICAOENTREGA"));
  req("DATALANCAMENTO", t.EditaOuMostra("EDICAODATALANCAMENTO"));

  const bool entrega = p.EstoqueAtivo() && t.Usado("EDICAOLOCALSAIDA");
  req("CODFILIALENTREGA", entrega);
  req("CODLOCENTREGA", entrega);

  req("CODCPG", t.Inteiro("EDITARFORMAPAGAMENTO") != 1 && t.Usado("EDICAOCONDPGTO"));
  req("FRETECIFOUFOB", t.Inteiro("INFORMACIFFOB") == 1);
  req("CODRPR", t.Igual("EDICAOREPR", "G"));
  req("VALORRECEBIDO", t.Ligado("EDITATROCO"));

  // Three settings must agree. For n = 3, CODTB3FAT is required when EDICAOTB3FATMOV is not 0,
  // OBRIGATB3FATMOV is on and the module uses stock table 3 in the header. Without the last test a
  // table the module does not use could block the movement.
  for (int n = 1; n <= 5; ++n)
    req(MovServiceColuna("CODTB%dFAT", n).constData(),
        t.Inteiro(MovServiceColuna("EDICAOTB%dFATMOV", n).constData()) != 0 &&
            t.Ligado(MovServiceColuna("OBRIGATB%dFATMOV", n).constData()) && MovServiceTabEstoqueMov(p, n));
  // Same pattern as the stock tables, but whether the table is in use comes from the financial
  // parameters.
  for (int n = 1; n <= 5; ++n)
    req(MovServiceColuna("CODTB%dPCN", n).constData(),
        t.Inteiro(MovServiceColuna("EDICAOTB%dPCNMOV", n).constData()) != 0 &&
            t.Ligado(MovServiceColuna("OBRIGATB%dPCNMOV", n).constData()) &&
            ParametrosFinanceiros().UsaTabelaOpcional(n));

  // Empty and N both mean that there is no second number. DefineVisiveis applies the same test, so
  // the field is required exactly when it is shown.
  const QString segundo = t.Texto("SEGNUMSEQUENCIAL");
  req("SEGUNDONUMERO", !segundo.isEmpty() && segundo != QLatin1String("N"));
  // Only the first letter decides. An empty setting yields an empty string, which matches neither
  // C nor E.
  const QString contaTrabalho = t.Texto("USACONTATRABALHO").left(1);
  req("IDMOVRELAC",
      p.UsaContaTrabalho() && (contaTrabalho == QLatin1String("C") || contaTrabalho == QLatin1String("E")));
  const bool projetos = p.IntegradoQxTerro() || p.IntegradoQxTabro();
  req("IDPRJ", t.Inteiro("VERPRJTRF") == 1 && projetos);
  const bool caixa = t.Inteiro("OBRIGACONTACAIXA") == 1 && t.Igual("BUSCARCAIXALAN", "E");
  req("CODCXA", caixa);
  req("CODCOLCXA", caixa);
  req("CODCCUSTO", t.Inteiro("OBRIGACCUSTOMOV") == 1);
  req("CODVEN1", t.Igual("EDICAOVEN1", "G"));
  req("CODTDO", t.Ligado("GERAESCRITURACAO"));
  req("CODVEN2", t.Igual("EDICAOVEN2", "G"));
  req("CODVEN3", t.Igual("EDICAOVEN3", "G"));
  req("CODVEN4", t.Igual("EDICAOVEN4", "G"));
  req("IDAIDF", t.Ligado("CONTROLARDISPOSITIVOSEG"));
  req("PRAZOENTREGA", t.Inteiro("EDICAOPRAZOENTREGA") == 1 && t.Igual("EDICAOENTREGA", "E"));
  req("CODDEPARTAMENTO", t.Inteiro("OBRIGADEPTOMOV") == 1 && t.Inteiro("EDICAODEPARTAMENTO") == 1);
}

// Two styles of test are used on purpose-specific settings: a comparison with M locks the field
// only for M, while a negated comparison with E locks it for everything but E. They differ for any
// third value, so they are not interchangeable.
void TMovService::DefineSomenteLeitura(TDataSet* Header)
{
  const TRegraTMV t(Tmv());
  const auto ro = [Header](const char* Campo, bool Valor) { CampoMov(Header, QLatin1String(Campo))->ReadOnly = Valor; };
  const bool vendedorLogin = t.Tmv()->UsaVersao3();
  const bool familia32 = t.Familia("3.2");

  ro("SERIE", t.Igual("EDICAOSERIE", "M"));
  ro("NUMEROMOV", t.Igual("EDICAONUMEROMOV", "M") || t.Igual("EDICAONUMEROMOV", "P"));
  ro("SEGUNDONUMERO", !t.Igual("SEGNUMSEQUENCIAL", "E"));
  ro("DATAEMISSAO", t.Igual("EDICAODATAEMISSAO", "M"));
  ro("HORARIOEMISSAO", t.Inteiro("USAHORARIOEMISSAO") != 1);
  ro("DATACRIACAO", true);
  ro("USUARIOCRIACAO", true);
  ro("DATASAIDA", t.Igual("EDICAOSAIDA", "M"));
  // USAHORASAIDA has three states across the methods: 0 hides the time, 2 shows it locked, and
  // another value such as 1 leaves it editable. Showing it also needs EDICAOSAIDA in use.
  ro("HORASAIDA", t.Inteiro("USAHORASAIDA") == 2);
  ro("DATAEXTRA1", t.Igual("EDICAODIGIT", "M"));
  ro("DATAEXTRA2", t.Igual("EDICAODATA", "M"));
  ro("DATAENTREGA", t.Igual("EDICAOENTREGA", "M"));
  ro("DATALANCAMENTO", t.Igual("EDICAODATALANCAMENTO", "M"));
  ro("IDNAT", t.Igual("EDICAONATUREZA", "M"));
  ro("IDNAT2", t.Igual("EDICAONATUREZA2", "M"));
  ro("CODCCUSTO", t.Inteiro("EDITACCUSTO") == 2);
  // In family 3.2 the destination branch follows the transfer kind instead of the location
  // setting. With FATURA 1, kind 2 locks it while kinds 1 and 3 leave it open; with FATURA 0 it is
  // open whatever the kind.
  if (familia32) {
    const int transf = t.Inteiro("TIPOTRANSFFAT");
    ro("CODFILIALDESTINO", transf != 1 && transf != 3 && t.Inteiro("FATURA") != 0);
  } else
    ro("CODFILIALDESTINO", !t.Igual("EDICAOLOCALESTOQUEDESTINO", "E"));
  ro("CODLOCDESTINO", !t.Igual("EDICAOLOCALESTOQUEDESTINO", "E"));
  ro("CODLOC", !t.Igual("EDICAOLOCALESTOQUE", "E"));
  ro("CODFILIALENTREGA", t.Igual("EDICAOLOCALSAIDA", "M"));
  ro("CODLOCENTREGA", t.Igual("EDICAOLOCALSAIDA", "M"));
  ro("CODCPG", t.Igual("EDICAOCONDPGTO", "M"));
  ro("CODCXA", t.Igual("BUSCARCAIXALAN", "M"));
  // When UsaVersao3() holds, seller 1 and its commission are locked whatever their own settings
  // say. DefineVisiveis shows both in that case.
  ro("CODVEN1", t.Igual("EDICAOVEN1", "M") || vendedorLogin);
  ro("CODVEN2", t.Igual("EDICAOVEN2", "M"));
  ro("CODVEN3", t.Igual("EDICAOVEN3", "M"));
  ro("CODVEN4", t.Igual("EDICAOVEN4", "M"));
  ro("PERCCOMISSAO", t.Igual("EDICAOCOMISVEN1", "M") || vendedorLogin);
  ro("PERCCOMISSAOVEN2", t.Igual("EDICAOCOMISVEN2", "M"));
  ro("CODRPR", t.Igual("EDICAOREPR", "M"));
  ro("COMISSAOREPRES", t.Igual("EDICAOCOMISREPR", "M"));
  // Read with the other two methods, 0 hides the field, 1 makes it required and editable, and 2 or
  // 3 show it locked.
  const int cifFob = t.Inteiro("INFORMACIFFOB");
  ro("FRETECIFOUFOB", cifFob == 2 || cifFob == 3);

  // A value pair is only decided while its switch is on; otherwise it keeps its flags.
  const auto par = [&](const char* Switch, const char* Tipo, const char* Percentual, const char* Valor,
                       bool AfetadoPorItem) {
    if (t.Inteiro(Switch) != 1)
      return;
    // The type letter picks which half can be typed. With TIPOFRETE V, PERCENTUALFRETE is locked
    // and VALORFRETE open; with P it is the reverse; another letter leaves both open.
    // AfetadoPorItem locks both halves whatever the letter.
    ro(Percentual, t.Igual(Tipo, "V") || AfetadoPorItem);
    ro(Valor, t.Igual(Tipo, "P") || AfetadoPorItem);
  };
  par("EDICAOFRETE", "TIPOFRETE", "PERCENTUALFRETE", "VALORFRETE", false);
  par("EDICAOSEGURO", "TIPOSEGURO", "PERCENTUALSEGURO", "VALORSEGURO", false);
  // The header discount is locked when item discounts are in use and also affect the movement; one
  // of the two switches alone is not enough. The expense below follows the same rule.
  if (t.Inteiro("EDICAODESCMOV") == 1)
    par("EDICAODESCMOV", "TIPODESCMOV", "PERCENTUALDESC", "VALORDESC",
        t.Ligado("USADESCIT") && t.Ligado("DESCITAFETAMOV"));
  if (t.Inteiro("EDICAODESPMOV") == 1)
    par("EDICAODESPMOV", "TIPODESPMOV", "PERCENTUALDESP", "VALORDESP",
        t.Ligado("USADESPIT") && t.Ligado("DESPITAFETAMOV"));
  par("EDICAOEXTRA1", "TIPOEXTRA1", "PERCENTUALEXTRA1", "VALOREXTRA1", false);
  par("EDICAOEXTRA2", "TIPOEXTRA2", "PERCENTUALEXTRA2", "VALOREXTRA2", false);

  // The weights and the quantity are locked only when the field's own setting is 1 and its
  // MOVEASOMA switch is 1 as well.
  ro("PESOLIQUIDO", t.Inteiro("EDICAOPESOLIQ") == 1 && t.Inteiro("PESOLIQMOVEASOMA") == 1);
  ro("PESOBRUTO", t.Inteiro("EDICAOPESOBRU") == 1 && t.Inteiro("PESOBRUMOVEASOMA") == 1);
  ro("QUANTIDADE", t.Inteiro("EDICAOQTDEVOL") == 1 && t.Inteiro("QTDEMOVEASOMA") == 1);

  // For the optional tables 0 hides the code, 2 shows it locked, and other values leave it
  // editable.
  for (int n = 1; n <= 5; ++n) {
    const bool mostra = t.Inteiro(MovServiceColuna("EDICAOTB%dFATMOV", n).constData()) == 2;
    ro(MovServiceColuna("CODTB%dFAT", n).constData(), mostra);
    // the table's description is an alias of the listing query, absent from a header read from TMOV alone
    if (TField* d = Header->FindField(QLatin1String(MovServiceColuna("DESCRICAOTTB%d", n))))
      d->ReadOnly = mostra;
  }
  for (int n = 1; n <= 5; ++n)
    ro(MovServiceColuna("CODTB%dPCN", n).constData(),
       t.Inteiro(MovServiceColuna("EDICAOTB%dPCNMOV", n).constData()) == 2);
  ro("CODMEN", t.Inteiro("USAMENSAGEMMOV1") == 2);
  ro("CODMEN2", t.Inteiro("USAMENSAGEMMOV2") == 2);
  // The document type is locked only for types whose key starts with 2. For other types with
  // GERAESCRITURACAO on it stays editable, and DefineObrigatorios requires it.
  ro("CODTDO", t.Ligado("GERAESCRITURACAO") && t.Tmv()->Chave().startsWith(u'2'));
}

// CODLOC, VALORADIANTAMENTO and VALORFRETECTRC are left out here; DefineVisiveisLocalAdiantamento
// decides them.
void TMovService::DefineVisiveis(TDataSet* Header)
{
  const TRegraTMV t(Tmv());
  const TCacheParItemGerais& p = MovServiceParametros();
  const auto vis = [Header](const char* Campo, bool Valor) { CampoMov(Header, QLatin1String(Campo))->Visible = Valor; };
  const bool vendedorLogin = t.Tmv()->UsaVersao3();
  const bool familia32 = t.Familia("3.2");
  const bool projetos = p.IntegradoQxTerro() || p.IntegradoQxTabro();

  vis("SERIE", true);
  vis("SUBSERIE", t.Inteiro("USASUBSERIE") == 1);
  const QString segundo = t.Texto("SEGNUMSEQUENCIAL");
  vis("SEGUNDONUMERO", !segundo.isEmpty() && segundo != QLatin1String("N"));
  vis("DATAEMISSAO", t.Usado("EDICAODATAEMISSAO"));
  // One switch governs the issue time as well as the creation date and user, so the three appear
  // or vanish together.
  const bool horario = t.Inteiro("USAHORARIOEMISSAO") == 1;
  vis("HORARIOEMISSAO", horario);
  vis("DATACRIACAO", horario);
  vis("USUARIOCRIACAO", horario);
  vis("DATASAIDA", t.Usado("EDICAOSAIDA"));
  vis("HORASAIDA", t.Inteiro("USAHORASAIDA") != 0 && t.Usado("EDICAOSAIDA"));
  vis("DATAEXTRA1", t.Usado("EDICAODIGIT"));
  vis("DATAEXTRA2", t.Usado("EDICAODATA"));
  vis("DATAENTREGA", t.Usado("EDICAOENTREGA"));
  vis("PRAZOENTREGA", t.Inteiro("EDICAOPRAZOENTREGA") == 1 && t.Igual("EDICAOENTREGA", "E"));
  vis("DATALANCAMENTO", t.Usado("EDICAODATALANCAMENTO"));
  vis("DATARETORNO", t.Inteiro("TIPOREMESSA") == 1);
  vis("DATAPROGRAMACAO", t.Ligado("INTEGRADOFABRIX"));
  vis("DATAPROGRAMACAOANT", t.Ligado("INTEGRADOFABRIX"));
  vis("IDNAT", t.Usado("EDICAONATUREZA"));
  vis("IDNAT2", t.Usado("EDICAONATUREZA2"));
  vis("CODCFONATUREZA", t.Ligado("EDITACFOORIGEMDESTINO"));
  vis("CODCFO", t.Tmv()->ExigeCfo());
  vis("CODCCUSTO", t.Inteiro("EDITACCUSTO") != 0 && !familia32);
  const int transf = familia32 ? t.Inteiro("TIPOTRANSFFAT") : 0;
  vis("CODCCUSTODESTINO", familia32 && (t.Inteiro("FATURA") == 0 || transf == 2 || transf == 3));
  vis("CODLOCDESTINO",
      !p.UsaLocalUnico() && !t.Tmv()->ExigeCfo() && !familia32 && t.Usado("EDICAOLOCALESTOQUEDESTINO"));
  vis("CODLOCENTREGA", t.Usado("EDICAOLOCALSAIDA") && p.EstoqueAtivo() && !p.UsaLocalUnico());
  vis("CODCPG", !t.Tmv()->EditaFormaPagamento() && t.Usado("EDICAOCONDPGTO"));
  vis("CODCXA", t.Inteiro("FATURA") == 1 && t.Inteiro("FATURAMANUTENCAO") == 1 &&
                    (t.Igual("BUSCARCAIXALAN", "E") || t.Igual("BUSCARCAIXALAN", "M")));
  vis("VALORRECEBIDO", t.Ligado("EDITATROCO") || t.Inteiro("EMITECUPOMFISCAL") == 1);
  vis("CODMOEVALORLIQUIDO", t.Inteiro("EDITAMOEDAMOV") != 0);
  vis("CODVEN1", t.Usado("EDICAOVEN1") || vendedorLogin);
  vis("CODVEN2", t.Usado("EDICAOVEN2"));
  vis("CODVEN3", t.Usado("EDICAOVEN3"));
  vis("CODVEN4", t.Usado("EDICAOVEN4"));
  vis("PERCCOMISSAO", (t.Usado("EDICAOVEN1") && t.Usado("EDICAOCOMISVEN1")) || vendedorLogin);
  vis("PERCCOMISSAOVEN2", t.Usado("EDICAOVEN2") && t.Usado("EDICAOCOMISVEN2"));
  vis("CODRPR", t.Usado("EDICAOREPR"));
  vis("COMISSAOREPRES", t.Usado("EDICAOREPR") && t.Usado("EDICAOCOMISREPR"));
  vis("FRETECIFOUFOB", t.Inteiro("INFORMACIFFOB") != 0);

  const auto grupo = [&](const char* Switch, std::initializer_list<const char*> Campos) {
    // Only the value 1 shows the group. DefineSomenteLeitura decides its percentage and value
    // pairs under that same value, so a pair it skips is hidden here.
    const bool v = t.Inteiro(Switch) == 1;
    for (const char* c : Campos)
      vis(c, v);
  };
  grupo("EDICAOFRETE", {"PERCENTUALFRETE", "VALORFRETE", "CODMENFRETE"});
  grupo("EDICAOSEGURO", {"PERCENTUALSEGURO", "VALORSEGURO"});
  grupo("EDICAODESCMOV", {"PERCENTUALDESC", "VALORDESC", "CODMENDESCONTO"});
  grupo("EDICAODESPMOV", {"PERCENTUALDESP", "VALORDESP", "CODMENDESPESA"});
  grupo("EDICAOEXTRA1", {"PERCENTUALEXTRA1", "VALOREXTRA1"});
  grupo("EDICAOEXTRA2", {"PERCENTUALEXTRA2", "VALOREXTRA2"});

  vis("PESOLIQUIDO", t.Inteiro("EDICAOPESOLIQ") != 0);
  vis("PESOBRUTO", t.Inteiro("EDICAOPESOBRU") != 0);
  vis("QUANTIDADE", t.Inteiro("EDICAOQTDEVOL") != 0);
  vis("MARCA", t.Inteiro("EDICAOMARCAVOL") != 0);
  vis("ESPECIE", t.Inteiro("EDICAOESPECIEVOL") != 0);
  // Reads back the Visible flags set just above, so this must stay after those five assignments;
  // run earlier, it would see flags from a previous type. One visible field is enough: with only
  // MARCA shown, VALORMERCADORIAS and NATUREZAVOLUMES are shown too.
  bool volumes = false;
  for (const char* c : {"MARCA", "QUANTIDADE", "ESPECIE", "PESOLIQUIDO", "PESOBRUTO"})
    volumes = volumes || CampoMov(Header, QLatin1String(c))->Visible;
  vis("VALORMERCADORIAS", volumes);
  vis("NATUREZAVOLUMES", volumes);
  vis("CODTRA", t.Inteiro("EDICAOTRANSP") != 0);
  vis("CODTRA2", t.Inteiro("EDICAOTRANSP2") != 0);
  vis("CODVIATRANSPORTE", t.Inteiro("EDICAOVIATRANSP") != 0);
  vis("VIADETRANSPORTE", t.Inteiro("EDICAOVIATRANSP") != 0);
  vis("PLACA", t.Inteiro("EDITADADOSPLACA") != 0);
  vis("CODETDPLACA", t.Inteiro("EDITADADOSPLACA") != 0);
  const bool coleta = t.Inteiro("USARCTRC") == 1 && t.Inteiro("EDITADADOSCOLETA") == 1;
  for (const char* c : {"DISTANCIA", "UNCALCULO", "FORMACALCULO"})
    vis(c, coleta);
  // The value 3 combines the other two: 1 shows the delivery contact, 2 the billing contact, 3
  // both, and another value neither.
  const int contato = t.Inteiro("USACONTATO");
  vis("IDCONTATOENTREGA", contato == 1 || contato == 3);
  vis("IDCONTATOCOBRANCA", contato == 2 || contato == 3);
  vis("CODENTREGA", t.Inteiro("EDITATIPOENTREGA") != 0);
  vis("DTHENTREGA", t.Inteiro("EDITATIPOENTREGA") != 0);

  for (int n = 1; n <= 5; ++n) {
    const bool v = MovServiceTabEstoqueMov(p, n) && t.Inteiro(MovServiceColuna("EDICAOTB%dFATMOV", n).constData()) != 0;
    vis(MovServiceColuna("CODTB%dFAT", n).constData(), v);
    if (TField* d = Header->FindField(QLatin1String(MovServiceColuna("DESCRICAOTTB%d", n))))
      d->Visible = v;
  }
  for (int n = 1; n <= 5; ++n)
    vis(MovServiceColuna("CODTB%dPCN", n).constData(),
        ParametrosFinanceiros().UsaTabelaOpcional(n) &&
            t.Inteiro(MovServiceColuna("EDICAOTB%dPCNMOV", n).constData()) != 0);
  vis("CODMEN", t.Inteiro("USAMENSAGEMMOV1") != 0);
  vis("CODMEN2", t.Inteiro("USAMENSAGEMMOV2") != 0);
  vis("OBSERVACAO", t.Inteiro("EDICAOOBSERVACAO") != 0);
  for (int n = 1; n <= 3; ++n)
    vis(MovServiceColuna("CAMPOLIVRE%d", n).constData(), t.Ligado(MovServiceColuna("USACAMPOLIVMOV%d", n).constData()));
  vis("NORDEM", t.Ligado("EDICAONUMPEDCF"));
  vis("IDMOVRELAC", t.Ligado("EDICAONUMPEDIDO"));
  vis("IDCLASSMOV", t.Inteiro("EDICAOCLASSMOV") != 0);
  vis("CODDEPARTAMENTO", t.Ligado("EDICAODEPARTAMENTO"));
  // The project fields do not share one condition. IDPRJ accepts only 1 or 2, DATADEDUCAO any
  // value but 0, and DefineObrigatorios requires IDPRJ only for 1. None is shown unless one of the
  // two project integrations is on.
  const int projeto = t.Inteiro("VERPRJTRF");
  vis("IDPRJ", (projeto == 1 || projeto == 2) && projetos);
  vis("DATADEDUCAO", projeto != 0 && projetos);
  vis("APROPRIADO", projeto != 0 && projetos && t.Inteiro("GERAAPROPRIACAO") == 1);
  vis("IDAIDF", t.Ligado("CONTROLARDISPOSITIVOSEG"));
  vis("CODTDO", t.Ligado("GERAESCRITURACAO"));
  // NFE 1 or 2 is enough by itself to show the service code. Otherwise the type must not identify
  // by P, must have GERAESCRITURACAO equal to 1, and the Tabro integration must be on.
  const int nfe = t.Inteiro("NFE");
  vis("CODIGOSERVICO",
      nfe == 1 || nfe == 2 ||
          (!t.Igual("TIPOIDENTIFIC", "P") && t.Inteiro("GERAESCRITURACAO") == 1 && p.IntegradoQxTabro()));
  vis("VALORSERVICO", !t.Texto("CODFRMVALSERVICO").isEmpty());
  // Either a tax charged by municipality or an item tax of type 3 brings up the service
  // municipality. City and state are shown together because they are read as a pair.
  const bool municipio = TributoPorMunicipio(Tmv()) || TemTributoItemTipo(Tmv(), QStringLiteral("3"));
  vis("CODMUNSERVICO", municipio);
  vis("CODETDMUNSERV", municipio);
  for (const char* c : {"NUMEROCAIXA", "NUMEROCUPOM", "CRO", "IDREDUCAOZ", "PONTOVENDA"})
    vis(c, t.Inteiro("EMITECUPOMFISCAL") == 1);
}

void TMovService::DefineRotulos(TDataSet* Header)
{
  const TRegraTMV t(Tmv());
  const TCacheParItemGerais& p = MovServiceParametros();
  const auto rot = [Header](const QString& Campo, const QString& Rotulo) {
    CampoMov(Header, Campo)->DisplayLabel = Rotulo;
  };
  rot(QStringLiteral("DATASAIDA"), QStringLiteral("Data de Saída "));
  rot(QStringLiteral("HORASAIDA"), QStringLiteral("Horário"));
  rot(QStringLiteral("DATAEXTRA1"), QStringLiteral("Data Extra1"));
  rot(QStringLiteral("DATAEXTRA2"), QStringLiteral("Data Extra2"));
  rot(QStringLiteral("DATALANCAMENTO"), QStringLiteral("Data Lcto."));
  for (int n = 1; n <= 4; ++n)
    rot(QStringLiteral("CODVEN%1").arg(n), QStringLiteral("Vendedor%1").arg(n));
  rot(QStringLiteral("PERCCOMISSAOVEN2"), QStringLiteral("Comissão Vendedor2"));
  // Captions come from the names given in the parameters. The description column gets one only if
  // the dataset has it, since CampoMov is reserved for fields the header must contain.
  for (int n = 1; n <= 5; ++n) {
    rot(QStringLiteral("CODTB%1FAT").arg(n), MovServiceNomeTabEstoque(p, n));
    if (Header->FindField(QStringLiteral("DESCRICAOTTB%1").arg(n)))
      rot(QStringLiteral("DESCRICAOTTB%1").arg(n), MovServiceNomeTabEstoque(p, n) + QStringLiteral(" - Descrição"));
  }
  for (int n = 1; n <= 5; ++n)
    rot(QStringLiteral("CODTB%1PCN").arg(n), ParametrosFinanceiros().NomeTabelaOpcional(n));
  for (int n = 1; n <= 3; ++n) {
    // A custom name is used only when the field is switched on and the name is not empty. With
    // USACAMPOLIVMOV2 on and no name, the label becomes "Campo Livre 2".
    const QString nome = t.Texto(MovServiceColuna("NOMECAMPOLIVMOV%d", n).constData());
    const bool usa = t.Ligado(MovServiceColuna("USACAMPOLIVMOV%d", n).constData());
    rot(QStringLiteral("CAMPOLIVRE%1").arg(n), usa && !nome.isEmpty() ? nome : QStringLiteral("Campo Livre %1").arg(n));
  }
  // Without a text for it in the type, NORDEM keeps the label it already has.
  const QString pedidoCf = t.Texto("LABELNUMPEDCF");
  if (!pedidoCf.isEmpty())
    rot(QStringLiteral("NORDEM"), pedidoCf);
  rot(QStringLiteral("IDMOVRELAC"), QStringLiteral("Pedido"));
}

void TMovService::DefineLocalObrigatorio(TDataSet* Header)
{
  // The guard must stay a named local: it then lives until the method returns or throws, covering
  // the field change. An unnamed temporary would be destroyed at the end of its own statement.
  const TControlesDesligados controles(Header);
  CampoMov(Header, QStringLiteral("CODLOC"))->Required = UsaLocalEstoque(Tmv());
}

// Depends on the amounts in the current record, so it has to run with the header on that record
// and again when the record or those amounts change.
void TMovService::DefineVisiveisLocalAdiantamento(TDataSet* Header)
{
  const TControlesDesligados controles(Header);
  const TRegraTMV t(Tmv());
  const TCacheParItemGerais& p = MovServiceParametros();
  // With a single location the field is hidden, though DefineLocalObrigatorio does not consider
  // that parameter and may still mark it required.
  CampoMov(Header, QStringLiteral("CODLOC"))->Visible = UsaLocalEstoque(Tmv()) && !p.UsaLocalUnico();
  TField* adiantamento = CampoMov(Header, QStringLiteral("VALORADIANTAMENTO"));
  const QString controle = t.Texto("USARADIANTAMENTO").left(1);
  // Control A or C shows the advance even when it is empty. Under another control it appears only
  // if the record already holds a positive amount: 50.00 is shown, null or 0 is hidden.
  adiantamento->Visible = controle == QLatin1String("A") || controle == QLatin1String("C") ||
                          (!adiantamento->IsNull() && adiantamento->AsCurrency() > Currency());
  TField* freteCtrc = CampoMov(Header, QStringLiteral("VALORFRETECTRC"));
  // Any amount other than zero shows the CTRC freight, a negative one included, whereas the
  // advance has to be above zero.
  freteCtrc->Visible = !freteCtrc->IsNull() && freteCtrc->AsCurrency() != Currency();
}

// Complements DefineVisiveisLocalAdiantamento: an advance shown only because the record holds an
// amount can be seen but not edited.
void TMovService::DefineAdiantamentoSomenteLeitura(TDataSet* Header)
{
  const TControlesDesligados controles(Header);
  const TRegraTMV t(Tmv());
  TField* adiantamento = CampoMov(Header, QStringLiteral("VALORADIANTAMENTO"));
  const QString controle = t.Texto("USARADIANTAMENTO").left(1);
  // With control N and 50.00 in the record the field is locked; with A and the same amount it
  // stays editable. A null or zero advance is never locked here.
  adiantamento->ReadOnly = controle != QLatin1String("A") && controle != QLatin1String("C") &&
                           !adiantamento->IsNull() && adiantamento->AsCurrency() > Currency();
}
