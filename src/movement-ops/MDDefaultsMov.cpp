#include "MDDefaultsMov.h"
#include "MDCacheTMV.h"
#include "MDFinanceiro.h"
#include "MDMovNatureza.h"
#include "MDParametros.h"
#include "MDuUtil.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Currency.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"

using namespace regmov;

namespace regmov {

TParam* Param(TParams* Registro, const QString& Nome) { return Registro ? Registro->FindParam(Nome) : nullptr; }

bool Nulo(TParams* Registro, const QString& Nome)
{
  const TParam* p = Param(Registro, Nome);
  return !p || p->IsNull();
}

bool Vazio(TParams* Registro, const QString& Nome)
{
  const TParam* p = Param(Registro, Nome);
  return !p || p->IsNull() || p->AsString().isEmpty();
}

QVariant Valor(TParams* Registro, const QString& Nome)
{
  const TParam* p = Param(Registro, Nome);
  return p ? p->Value() : QVariant();
}

void Atribui(TParams* Registro, const QString& Nome, const QVariant& Valor)
{
  TParam* p = Param(Registro, Nome);
  if (!p)
    return;
  if (!Valor.isValid() || Valor.isNull()) {
    p->Clear();
    return;
  }
  switch (Valor.typeId()) {
  case QMetaType::QString: p->SetAsString(Valor.toString()); break;
  case QMetaType::Int:
  case QMetaType::Short:
  case QMetaType::LongLong: p->SetAsInteger(Valor.toInt()); break;
  case QMetaType::Double:
  case QMetaType::Float: p->SetAsBCD(Currency(Valor.toDouble())); break;
  case QMetaType::QDate:
  case QMetaType::QDateTime: p->SetAsDateTime(Valor.toDateTime()); break;
  default:
    if (Valor.typeId() == qMetaTypeId<Currency>())
      p->SetAsBCD(Valor.value<Currency>());
    else
      p->SetValue(Valor);
  }
}

void CopiaDoTipo(TParams* Registro, const QString& Nome, TTMV* Tipo, const QString& Parametro)
{
  const TTMVItem* item = Tipo->Campo(Parametro);
  Atribui(Registro, Nome, item->Nulo() ? QVariant() : item->GetAsVariant());
}

QString TextoTipo(TTMV* Tipo, const QString& Parametro)
{
  const TTMVItem* item = Tipo->Campo(Parametro);
  return item->Nulo() ? QString() : item->GetAsString();
}

int InteiroTipo(TTMV* Tipo, const QString& Parametro)
{
  const TTMVItem* item = Tipo->Campo(Parametro);
  if (item->Nulo())
    return 0;
  bool ok = false;
  const int n = item->GetAsString().trimmed().toInt(&ok);
  return ok ? n : 0;
}

bool LigadoTipo(TTMV* Tipo, const QString& Parametro) { return InteiroTipo(Tipo, Parametro) != 0; }

bool EditavelTipo(TTMV* Tipo, const QString& Parametro) { return TipoEdicaoValido(TextoTipo(Tipo, Parametro)); }

std::unique_ptr<TClientDataSet> ComoDataSet(TParams* Registro, const QString& Campos)
{
  auto d = std::make_unique<TClientDataSet>();
  QList<const TParam*> params;
  if (Campos.isEmpty()) {
    for (const TParam* p : *Registro)
      params << p;
  } else {
    for (const QString& n : Campos.split(u';'))
      if (const TParam* p = Registro->FindParam(n))
        params << p;
  }
  for (const TParam* p : params) {
    switch (p->DataType) {
    case ftInteger:
    case ftSmallint: d->FieldDefs()->Add(p->Name, ftInteger, 0); break;
    case ftFloat: d->FieldDefs()->Add(p->Name, ftFloat, 0); break;
    case ftBCD:
    case ftCurrency: d->FieldDefs()->Add(p->Name, ftCurrency, 0); break;
    case ftDate:
    case ftDateTime: d->FieldDefs()->Add(p->Name, ftDateTime, 0); break;
    case ftMemo: d->FieldDefs()->Add(p->Name, ftMemo, 0); break;
    default: d->FieldDefs()->Add(p->Name, ftString, 255);
    }
  }
  d->CreateDataSet();
  d->Append();
  for (const TParam* p : params)
    if (!p->IsNull())
      d->FieldByName(p->Name)->SetValue(p->Value());
  d->Post();
  return d;
}

void CopiaDoDataSet(TDataSet* Origem, TParams* Registro)
{
  for (int i = 0; i < Origem->FieldCount(); ++i) {
    TField* f = Origem->Fields(i);
    if (TParam* p = Registro->FindParam(f->FieldName)) {
      if (f->IsNull())
        p->Clear();
      else if (p->DataType == ftString && f->DataType != ftString)
        p->SetAsString(f->AsString());
      else
        p->SetValue(f->Value());
    }
  }
}

}  // namespace regmov

namespace {

QDateTime DataContexto() { return QDateTime(PlenorbQX()->GetContextDate(), QTime(0, 0)); }

// Header date, type date source, type edit mode.
struct TDataTipo {
  const char* Data;
  const char* Fonte;
  const char* Edicao;
};
constexpr TDataTipo kDatas[] = {{"DATASAIDA", "DATASAIDA", "EDICAOSAIDA"},
                                {"DATAEXTRA1", "DATADIGIT", "EDICAODIGIT"},
                                {"DATAEXTRA2", "DATADATA", "EDICAODATA"},
                                {"DATAENTREGA", "DATAENTREGA", "EDICAOENTREGA"}};

// The defaults of a customer/supplier, a representative or the type.
struct TDefaultsCfo {
  QString Tabelas[5];
  QVariant CodCCusto, CodVen, CodRpr, CodCpg, CodTdo, CodDepartamento;
  double PercentualDesc = 0;
};

bool TextoVazio(const QVariant& V) { return !V.isValid() || V.isNull() || V.toString().isEmpty(); }

void PreencheValoresIniciaisMov(TTMV* Tipo, TParams* Cab)
{
  const int coligada = CurrentCodColigada();
  Atribui(Cab, L("CODCOLIGADA"), coligada);
  Atribui(Cab, L("CODCOLCXA"), coligada);
  Atribui(Cab, L("STATUS"),
          LigadoTipo(Tipo, L("GERAMOVPED")) || LigadoTipo(Tipo, L("FATURA")) ? QStringLiteral("A")
                                                                             : QStringLiteral("N"));
  for (const char* c : {"GERADOPORLOTE", "GEROUCONTATRABALHO", "GERADOPORCONTATRABALHO"})
    Atribui(Cab, L(c), 0);
  Atribui(Cab, L("DATAEMISSAO"), DataContexto());
  for (const TDataTipo& d : kDatas)
    if (TextoTipo(Tipo, L(d.Fonte)) == QLatin1String("S") && EditavelTipo(Tipo, L(d.Edicao)))
      Atribui(Cab, L(d.Data), DataContexto());
}

}  // namespace

void PreencheDefaultsMovimento(TTMV* Tipo, TParams* Cab)
{
  PreencheValoresIniciaisMov(Tipo, Cab);
  for (const TDataTipo& d : kDatas) {
    const QString fonte = TextoTipo(Tipo, L(d.Fonte));
    if (fonte != QLatin1String("N") && EditavelTipo(Tipo, L(d.Edicao)))
      Atribui(Cab, L(d.Data), DataContexto());
  }
  CopiaDoTipo(Cab, L("CODMOEVALORLIQUIDO"), Tipo, L("CODMOEDA"));
  for (const char* c : {"IDNAT", "IDNAT2"}) {
    const QString campo = L(c);
    if (!EditavelTipo(Tipo, campo == QLatin1String("IDNAT") ? L("EDICAONATUREZA") : L("EDICAONATUREZA2")))
      continue;
    const int achada = LocalizaNatureza(QString(), InteiroTipo(Tipo, campo), Valor(Cab, L("CODFILIAL")));
    Atribui(Cab, campo, achada ? QVariant(achada) : QVariant());
  }
  for (const char* tipoParte : {"EMISSAO", "DESTIN"}) {
    const QString kind = TextoTipo(Tipo, tipoParte[0] == 'E' ? L("TIPOEMITENTE") : L("TIPODESTIN"));
    if (kind != QLatin1String("C") && kind != QLatin1String("F"))
      continue;
    const QString col = QStringLiteral("CODCOLCFO") + L(tipoParte), cfo = QStringLiteral("CODCFO") + L(tipoParte);
    CopiaDoTipo(Cab, L("CODCOLCFO"), Tipo, col);
    CopiaDoTipo(Cab, L("CODCOLCFONATUREZA"), Tipo, col);
    CopiaDoTipo(Cab, L("CODCFO"), Tipo, cfo);
    CopiaDoTipo(Cab, L("CODCFONATUREZA"), Tipo, cfo);
  }
  // branch and location
  const QString edFilial = TextoTipo(Tipo, L("EDICAOFILIAL"));
  if (edFilial == QLatin1String("M") || (edFilial == QLatin1String("E") && !Tipo->Campo(L("CODFILIAL"))->Nulo()))
    CopiaDoTipo(Cab, L("CODFILIAL"), Tipo, L("CODFILIAL"));
  const QString edLocal = TextoTipo(Tipo, L("EDICAOLOCALESTOQUE"));
  if (edLocal == QLatin1String("M") || (edLocal == QLatin1String("E") && !Tipo->Campo(L("CODLOC"))->Nulo()))
    CopiaDoTipo(Cab, L("CODLOC"), Tipo, L("CODLOC"));
  if (TextoTipo(Tipo, L("EDICAOLOCALESTOQUEDESTINO")) == QLatin1String("M")) {
    CopiaDoTipo(Cab, L("CODFILIALDESTINO"), Tipo, L("CODFILIALDESTINO"));
    CopiaDoTipo(Cab, L("CODLOCDESTINO"), Tipo, L("CODLOCDESTINO"));
  }
  // sales people: header column, type value, edit mode
  const char* const vendedores[][3] = {
      {"CODVEN1", "CODVEN1", "EDICAOVEN1"}, {"PERCCOMISSAO", "PERCCOMISVEN1", "EDICAOCOMISVEN1"},
      {"CODVEN2", "CODVEN2", "EDICAOVEN2"}, {"PERCCOMISSAOVEN2", "PERCCOMISVEN2", "EDICAOCOMISVEN2"},
      {"CODVEN3", "CODVEN3", "EDICAOVEN3"}, {"CODVEN4", "CODVEN4", "EDICAOVEN4"},
      {"CODRPR", "CODRPR", "EDICAOREPR"},   {"COMISSAOREPRES", "PERCCOMISREPR", "EDICAOCOMISREPR"}};
  for (const auto& v : vendedores)
    if (EditavelTipo(Tipo, L(v[2])))
      CopiaDoTipo(Cab, L(v[0]), Tipo, L(v[1]));
  // transport and observations, by switch
  const char* const transporte[][3] = {{"CODTRA", "CODTRA", "EDICAOTRANSP"},
                                       {"CODTRA2", "CODTRA2", "EDICAOTRANSP2"},
                                       {"VIADETRANSPORTE", "VIATRANSPORTE", "EDICAOVIATRANSP"},
                                       {"OBSERVACAO", "OBSERVACAO", "EDICAOOBSERVACAO"},
                                       {"MARCA", "MARCAVOL", "EDICAOMARCAVOL"},
                                       {"ESPECIE", "ESPECIEVOL", "EDICAOESPECIEVOL"}};
  for (const auto& t : transporte)
    if (LigadoTipo(Tipo, L(t[2])))
      CopiaDoTipo(Cab, L(t[0]), Tipo, L(t[1]));
  if (EditavelTipo(Tipo, L("EDICAOCONDPGTO")))
    CopiaDoTipo(Cab, L("CODCPG"), Tipo, L("CODCPG"));
  for (int n = 1; n <= 5; ++n)
    if (LigadoTipo(Tipo, QStringLiteral("EDICAOTB%1FATMOV").arg(n)))
      CopiaDoTipo(Cab, QStringLiteral("CODTB%1FAT").arg(n), Tipo, QStringLiteral("CODTB%1FATMOV").arg(n));
  AplicaDefaultsCfo(Tipo, Cab, true, nullptr);
  for (int n = 1; n <= 3; ++n)
    if (LigadoTipo(Tipo, QStringLiteral("USACAMPOLIVMOV%1").arg(n)))
      CopiaDoTipo(Cab, QStringLiteral("CAMPOLIVRE%1").arg(n), Tipo, QStringLiteral("CAMPOLIVMOV%1").arg(n));
  // messages
  if (ParametrosGeraisAtuais()->VinculaNatMen() && LigadoTipo(Tipo, L("USARELACNATMEN"))) {
    AplicaMensagensNatureza(Tipo, Cab);
  } else {
    if (LigadoTipo(Tipo, L("USAMENSAGEMMOV1")))
      CopiaDoTipo(Cab, L("CODMEN"), Tipo, L("CODMENMOV1"));
    if (LigadoTipo(Tipo, L("USAMENSAGEMMOV2")))
      CopiaDoTipo(Cab, L("CODMEN2"), Tipo, L("CODMENMOV2"));
    if (LigadoTipo(Tipo, L("EDICAODESCMOV")))
      CopiaDoTipo(Cab, L("CODMENDESCONTO"), Tipo, L("CODMENDESCMOV"));
    if (LigadoTipo(Tipo, L("EDICAODESPMOV")))
      CopiaDoTipo(Cab, L("CODMENDESPESA"), Tipo, L("CODMENDESPMOV"));
    const int ciffob = InteiroTipo(Tipo, L("INFORMACIFFOB"));
    if (ciffob == 2 || ciffob == 4 || ciffob == 3 || ciffob == 5) {
      const bool cif = ciffob == 2 || ciffob == 4;
      Atribui(Cab, L("FRETECIFOUFOB"), cif ? 1 : 2);
      const QString msg = cif ? L("CODMENFRETECIF") : L("CODMENFRETEFOB");
      if (!Tipo->Campo(msg)->Nulo())
        CopiaDoTipo(Cab, L("CODMENFRETE"), Tipo, msg);
    }
  }
  CopiaDoTipo(Cab, L("TIPO"), Tipo, L("TIPOIDENTIFIC"));
  if (LigadoTipo(Tipo, L("EDITACCUSTO")))
    CopiaDoTipo(Cab, L("CODCCUSTO"), Tipo, L("CODCCUSTO"));
  CopiaDoTipo(Cab, L("CODLOTE"), Tipo, L("CODLOTERATIUM"));
  for (const char* c : {"MOVIMPRESSO", "DOCIMPRESSO", "FATIMPRESSA", "STATUSEXPORTCONT"})
    Atribui(Cab, L(c), 0);
  Atribui(Cab, L("HORARIOEMISSAO"), GetServerDateTime());
  if (Param(Cab, L("SUBSERIE")))
    CopiaDoTipo(Cab, L("SUBSERIE"), Tipo, L("SUBSERIE"));
  const QString consumo = TextoTipo(Tipo, L("TIPOCONSUMO"));
  if (consumo != QLatin1String("0"))
    CopiaDoTipo(Cab, L("TIPOCONSUMO"), Tipo, L("TIPOCONSUMO"));
  if (!TextoTipo(Tipo, L("CODTDO")).isEmpty() && Vazio(Cab, L("CODTDO")))
    CopiaDoTipo(Cab, L("CODTDO"), Tipo, L("CODTDO"));
  if (TextoTipo(Tipo, L("EDICAOLOCALSAIDA")) == QLatin1String("M")) {
    CopiaDoTipo(Cab, L("CODFILIALENTREGA"), Tipo, L("CODFILIALSAIDA"));
    CopiaDoTipo(Cab, L("CODLOCENTREGA"), Tipo, L("CODLOCALSAIDA"));
  }
  if (InteiroTipo(Tipo, L("FATURA")) == 1 && InteiroTipo(Tipo, L("FATURAMANUTENCAO")) == 1 &&
      Tipo->CampoEditavel(L("BUSCARCAIXALAN")) && !Tipo->Campo(L("CODCXALAN"))->Nulo()) {
    CopiaDoTipo(Cab, L("CODCOLCXA"), Tipo, L("CODCOLCXA"));
    CopiaDoTipo(Cab, L("CODCXA"), Tipo, L("CODCXALAN"));
  }
}

void AplicaDefaultsCfoMov(TTMV* Tipo, TParams* Cab, const QString& Tabela)
{
  bool pode = ParametrosGeraisAtuais()->SobreporValComDefault();
  for (int n = 1; n <= 5 && !pode; ++n)
    pode = ParametrosFinanceiros().UsaTabelaOpcional(n) &&
           LigadoTipo(Tipo, QStringLiteral("EDICAOTB%1PCNMOV").arg(n)) &&
           Vazio(Cab, QStringLiteral("CODTB%1PCN").arg(n));
  pode = pode || (LigadoTipo(Tipo, L("EDICAODEPARTAMENTO")) && Vazio(Cab, L("CODDEPARTAMENTO"))) ||
         (LigadoTipo(Tipo, L("EDITACCUSTO")) && Vazio(Cab, L("CODCCUSTO"))) ||
         (EditavelTipo(Tipo, L("EDICAOVEN1")) && Vazio(Cab, L("CODVEN1"))) ||
         (EditavelTipo(Tipo, L("EDICAOREPR")) && Vazio(Cab, L("CODRPR"))) ||
         (EditavelTipo(Tipo, L("EDICAOCONDPGTO")) && Vazio(Cab, L("CODCPG"))) ||
         (LigadoTipo(Tipo, L("EDICAODESCMOV")) && Valor(Cab, L("PERCENTUALDESC")).toDouble() == 0);
  if (!pode)
    return;
  const bool representante = Tabela.compare(QLatin1String("TRPR"), Qt::CaseInsensitive) == 0;
  if (Vazio(Cab, representante ? L("CODRPR") : L("CODCFO")))
    return;
  std::unique_ptr<TQXSQuery> q;
  if (representante)
    q = OpenSQLQuery(QStringLiteral("SELECT CODTB1PCN, CODTB2PCN, CODTB3PCN, CODTB4PCN, CODTB5PCN FROM TRPR "
                                    "WHERE CODCOLIGADA = :1 AND CODRPR = :2"),
                     {CurrentCodColigada(), Valor(Cab, L("CODRPR"))});
  else
    q = OpenSQLQuery(QStringLiteral("SELECT CODTB1PCN, CODTB2PCN, CODTB3PCN, CODTB4PCN, CODTB5PCN, CODDEPARTAMENTO, "
                                    "CODCCUSTO, CODFILIAL, CODVEN, CODRPR, CODCPG, CODCPGVENDA, CODTDO, PERCENTUALDESC "
                                    "FROM FCFODEF WHERE CODCOLIGADA = :1 AND CODCOLCFO = :2 AND CODCFO = :3"),
                     {CurrentCodColigada(), Valor(Cab, L("CODCOLCFO")), Valor(Cab, L("CODCFO"))});
  AplicaDefaultsCfo(Tipo, Cab, true, q.get());
}

void AplicaDefaultsCfo(TTMV* Tipo, TParams* Cab, bool Mantem, TDataSet* Origem)
{
  TDefaultsCfo d;
  if (Origem) {
    const bool temLinha = Origem->Active() && !Origem->IsEmpty();
    auto campo = [&](const char* Nome) -> QVariant {
      TField* f = Origem->FindField(L(Nome));
      return f && temLinha ? f->Value() : QVariant();
    };
    for (int n = 1; n <= 5; ++n)
      d.Tabelas[n - 1] = campo(QStringLiteral("CODTB%1PCN").arg(n).toLatin1().constData()).toString();
    d.CodCCusto = campo("CODCCUSTO");
    d.CodVen = campo("CODVEN");
    d.CodRpr = campo("CODRPR");
    const QString familia = Tipo->Chave().left(1);
    if (familia == QLatin1String("1"))
      d.CodCpg = campo("CODCPG");
    else if (familia == QLatin1String("2"))
      d.CodCpg = campo("CODCPGVENDA");
    d.CodTdo = campo("CODTDO");
    if (d.CodTdo.toString().trimmed().isEmpty())
      d.CodTdo = TextoTipo(Tipo, L("CODTDO"));
    d.PercentualDesc = campo("PERCENTUALDESC").toDouble();
    const QVariant filial = Valor(Cab, L("CODFILIAL"));
    const QVariant filialOrigem = campo("CODFILIAL"), filialFat = campo("CODFILIALFAT");
    if ((!filialOrigem.isNull() && !filial.isNull() && filialOrigem.toInt() == filial.toInt()) ||
        (!filialFat.isNull() && !filial.isNull() && filialFat.toInt() == filial.toInt()))
      d.CodDepartamento = campo("CODDEPARTAMENTO");
  } else {
    for (int n = 1; n <= 5; ++n)
      d.Tabelas[n - 1] = TextoTipo(Tipo, QStringLiteral("CODTB%1PCNMOV").arg(n));
    d.CodCCusto = TextoTipo(Tipo, L("CODCCUSTO"));
    d.CodVen = TextoTipo(Tipo, L("CODVEN1"));
    d.CodRpr = TextoTipo(Tipo, L("CODRPR"));
    d.CodCpg = TextoTipo(Tipo, L("CODCPG"));
    d.CodTdo = TextoTipo(Tipo, L("CODTDO"));
    d.CodDepartamento = TextoTipo(Tipo, L("CODDEPTODEFAULTMOV"));
  }
  const bool sobrepor = ParametrosGeraisAtuais()->SobreporValComDefault();
  auto texto = [](const QVariant& V) { return TextoVazio(V) ? QVariant() : QVariant(V.toString()); };
  for (int n = 1; n <= 5; ++n) {
    if (!ParametrosFinanceiros().UsaTabelaOpcional(n) || !LigadoTipo(Tipo, QStringLiteral("EDICAOTB%1PCNMOV").arg(n)))
      continue;
    const QString col = QStringLiteral("CODTB%1PCN").arg(n);
    const QString def = d.Tabelas[n - 1];
    if (Mantem && Vazio(Cab, col))
      Atribui(Cab, col, texto(def));
    else if (!def.isEmpty() && (!Mantem || sobrepor))
      Atribui(Cab, col, def);
  }
  struct TCampo {
    const char* Coluna;
    bool Ligado;
    QVariant Default;
  };
  const TCampo campos[] = {{"CODDEPARTAMENTO", LigadoTipo(Tipo, L("EDICAODEPARTAMENTO")), d.CodDepartamento},
                           {"CODCCUSTO", LigadoTipo(Tipo, L("EDITACCUSTO")), d.CodCCusto},
                           {"CODVEN1", EditavelTipo(Tipo, L("EDICAOVEN1")), d.CodVen},
                           {"CODRPR", EditavelTipo(Tipo, L("EDICAOREPR")), d.CodRpr},
                           {"CODCPG", EditavelTipo(Tipo, L("EDICAOCONDPGTO")), d.CodCpg}};
  for (const TCampo& c : campos) {
    if (!c.Ligado)
      continue;
    if (Mantem ? Vazio(Cab, L(c.Coluna)) : !TextoVazio(c.Default))
      Atribui(Cab, L(c.Coluna), texto(c.Default));
  }
  if (!TextoVazio(d.CodTdo) && (!Mantem || sobrepor))
    Atribui(Cab, L("CODTDO"), d.CodTdo.toString());
  if (LigadoTipo(Tipo, L("EDICAODESCMOV"))) {
    if (Mantem ? Valor(Cab, L("PERCENTUALDESC")).toDouble() == 0 : d.PercentualDesc != 0)
      Atribui(Cab, L("PERCENTUALDESC"), d.PercentualDesc);
  }
}

void ComplementaDefaultsMovimento(TTMV* Tipo, TParams* Cab)
{
  if (TextoTipo(Tipo, L("TIPOEMITENTE")) == QLatin1String("E"))
    Atribui(Cab, L("CODCFOAUX"), QStringLiteral("CXXXXXXXXXX"));
  else
    Atribui(Cab, L("CODCFOAUX"), Valor(Cab, L("CODCFO")));
  if (Nulo(Cab, L("CODCFONATUREZA"))) {
    Atribui(Cab, L("CODCOLCFONATUREZA"), Valor(Cab, L("CODCOLCFO")));
    Atribui(Cab, L("CODCFONATUREZA"), Valor(Cab, L("CODCFO")));
  }
  if (Tipo->GetTipoCfo() == u'E' && Nulo(Cab, L("CODFILIALDESTINO")) && Nulo(Cab, L("CODLOCDESTINO"))) {
    Atribui(Cab, L("CODFILIALDESTINO"), Valor(Cab, L("CODFILIAL")));
    Atribui(Cab, L("CODLOCDESTINO"), Valor(Cab, L("CODLOC")));
  }
  for (int i = 0; i < 3; ++i)
    if (TextoTipo(Tipo, L(kDatas[i].Fonte)) == QLatin1String("E") && EditavelTipo(Tipo, L(kDatas[i].Edicao)))
      Atribui(Cab, L(kDatas[i].Data), Valor(Cab, L("DATAEMISSAO")));
  const QString flag = TextoTipo(Tipo, L("FLAGDATAMOV")).left(1);
  const char* origem = flag == QLatin1String("0")   ? "DATAEMISSAO"
                       : flag == QLatin1String("1") ? "DATASAIDA"
                       : flag == QLatin1String("2") ? "DATAEXTRA1"
                       : flag == QLatin1String("3") ? "DATAEXTRA2"
                                                    : nullptr;
  Atribui(Cab, L("DATAMOVIMENTO"), origem ? Valor(Cab, L(origem)) : QVariant(DataContexto()));
  Atribui(Cab, L("DATACONTABILIZACAO"), Valor(Cab, L("DATAMOVIMENTO")));
  if (TextoTipo(Tipo, L("DATAENTREGA")) == QLatin1String("E") && EditavelTipo(Tipo, L("EDICAOENTREGA")))
    Atribui(Cab, L("DATAENTREGA"), Valor(Cab, L("DATAEMISSAO")));
  if (InteiroTipo(Tipo, L("FATURA")) == 1 && !TextoTipo(Tipo, L("BUSCARCAIXALAN")).startsWith(u'N')) {
    CopiaDoTipo(Cab, L("CODCXA"), Tipo, L("CODCXALAN"));
    CopiaDoTipo(Cab, L("CODCOLCXA"), Tipo, L("CODCOLCXA"));
  }
}

void AplicaMensagensNatureza(TTMV* Tipo, TParams* Cab)
{
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QStringLiteral("SELECT CODMEN, CODMEN2, CODMENDESCONTO, CODMENDESPESA, CODMENFRETE FROM TNATMEN "
                                  "WHERE CODCOLIGADA = :1 AND IDNAT = :2"),
                   {CurrentCodColigada(), Valor(Cab, L("IDNAT"))});
  if (q->IsEmpty())
    return;
  const char* const pares[][2] = {{"CODMEN", "USAMENSAGEMMOV1"},
                                  {"CODMEN2", "USAMENSAGEMMOV2"},
                                  {"CODMENDESCONTO", "EDICAODESCMOV"},
                                  {"CODMENDESPESA", "EDICAODESPMOV"},
                                  {"CODMENFRETE", "EDICAOFRETE"}};
  for (const auto& p : pares)
    if (LigadoTipo(Tipo, L(p[1])))
      Atribui(Cab, L(p[0]), q->FieldByName(L(p[0]))->Value());
}
