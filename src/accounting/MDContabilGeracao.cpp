// The generation of the entry lines of a bound document from an accounting event.
#include "MDContabil.h"
#include "MDContabParam.h"
#include "PEDadosApp.h"
#include "QXSBDE.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TField.h"

namespace {

QVariantMap ContabilGeracaoCopia(TDataSet* DataSet)
{
  QVariantMap m;
  QStringList nomes;
  DataSet->GetFieldNames(nomes);
  for (const QString& n : nomes)
    m.insert(n.toUpper(), DataSet->FieldByName(n)->Value());
  return m;
}

bool ContabilGeracaoAberto(TDataSet* DataSet) { return DataSet && DataSet->Active(); }

// Walks every row of a dataset with its controls disabled, leaving it where it was.
template <typename F> void ContabilGeracaoPercorre(TDataSet* DataSet, F&& Funcao)
{
  if (!ContabilGeracaoAberto(DataSet) || DataSet->IsEmpty())
    return;
  const TBookmark marca = DataSet->GetBookmark();
  DataSet->DisableControls();
  try {
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next())
      Funcao();
  } catch (...) {
    DataSet->EnableControls();
    throw;
  }
  if (DataSet->BookmarkValid(marca))
    DataSet->GotoBookmark(marca);
  DataSet->EnableControls();
}

}  // namespace

template <typename F> void TContabil::PercorreFonte(TDataSet* Fonte, F&& Funcao)
{
  // only the last row of the source may close the side
  const int n = ContabilGeracaoAberto(Fonte) ? Fonte->RecordCount() : 0;
  int k = 0;
  try {
    ContabilGeracaoPercorre(Fonte, [&] {
      FUltimaLinhaFonte = ++k >= n;
      Funcao();
    });
  } catch (...) {
    FUltimaLinhaFonte = true;
    throw;
  }
  FUltimaLinhaFonte = true;
}

void TContabil::VerificaParametrosGeracao()
{
  if (ValorPosicao(FDS.Cabecalho, poFilial).isNull())
    throw Exception(QStringLiteral("Informe a filial antes de fazer a contabilização!"));
  const QString data = CampoOrigem(poData);
  if (!data.isEmpty() && FDS.Cabecalho->FindField(data) && FDS.Cabecalho->FieldByName(data)->IsNull())
    throw Exception(QStringLiteral("Informe a data antes de fazer a contabilização!"));
}

void TContabil::SetaFilialTransferencia()
{
  FilialDestinoDebito = FilialDestinoCredito = 0;
  for (FItens->First(); !FItens->Eof(); FItens->Next())
    if (Item("DEFAULTCONTA").toInt() == 15)
      (Item("TIPOLANCAMENTO").toInt() == 1 ? FilialDestinoDebito : FilialDestinoCredito) =
          ValorPosicao(FDS.Cabecalho, poFilialDestino).toInt();
}

void TContabil::ExcluiLancamentosContGerados()
{
  for (TDataSet* d : {FDS.Debito, FDS.Credito})
    if (ContabilGeracaoAberto(d))
      while (!d->IsEmpty()) {
        d->First();
        d->Delete();
      }
}

void TContabil::GeraContabilidadeNF(int CodEvento, const QString& CodMoeda, const QDate& Data)
{
  Moeda = CodMoeda.isEmpty() ? PEDadosApp()->GetSimboloMoeda() : CodMoeda;
  FTotalDebito = FTotalCredito = Currency();
  FFecha = false;
  DataContabil = Data.isValid() ? Data : PEDadosApp()->GetDataBase();
  QList<TDataSet*> desligados;
  try {
    VerificaParametrosGeracao();
    if (!FEvento || !FEvento->Active())
      AbreFQEvC();
    FiltraFQEvc(CodEvento);
    if (!FItens || !FItens->Active())
      AbreItensGerados();
    FiltraFQItmEvC(CodEvento);
    if (FItens->IsEmpty() || FEvento->IsEmpty())
      return;
    SetaFilialTransferencia();
    ExcluiLancamentosContGerados();
    for (TDataSet* d : {FDS.Itens, FDS.Lancamentos, FDS.Pagamentos})
      if (d) {
        d->DisableControls();
        desligados << d;
      }
    int totalDebito = 0, totalCredito = 0;
    for (FItens->First(); !FItens->Eof(); FItens->Next())
      ++(Item("TIPOLANCAMENTO").toInt() == 1 ? totalDebito : totalCredito);
    int contaDebito = 0, contaCredito = 0;
    const bool sistemaF = PEDadosApp()->GetCodSistema() == u"F";
    for (FItens->First(); !FItens->Eof(); FItens->Next()) {
      SelecionaCampoValor(FDS.Itens);
      const bool debito = Item("TIPOLANCAMENTO").toInt() == 1;
      FFecha = false;
      if (!sistemaF) {
        const bool ultimo = debito ? ++contaDebito == totalDebito : ++contaCredito == totalCredito;
        FFecha = ultimo && Evento("FECHARCOMVALORCONTABIL") == 1;
      }
      TDataSet* linhas = debito ? FDS.Debito : FDS.Credito;
      TDataSet* rateio = debito ? FDS.RateioDebito : FDS.RateioCredito;
      const TBookmark marca = FItens->GetBookmark();
      if (Item("ORIGEMCONTA").toInt() == 2)
        GeraUmLancamentoCont(linhas, rateio);
      else
        GeraLancamentosCont(linhas, rateio);
      FItens->GotoBookmark(marca);
    }
    if (Evento("AGRUPARATEIOCONTABIL") == 1) {
      AgrupaLancamentos(FDS.Debito, FDS.RateioDebito);
      AgrupaLancamentos(FDS.Credito, FDS.RateioCredito);
    }
  } catch (...) {
    for (TDataSet* d : {FDS.Debito, FDS.Credito, FDS.RateioDebito, FDS.RateioCredito})
      if (d && (d->State() == dsInsert || d->State() == dsEdit))
        d->Cancel();
    for (TDataSet* d : desligados)
      d->EnableControls();
    throw;
  }
  for (TDataSet* d : desligados)
    d->EnableControls();
}

QString TContabil::DescricaoHistorico(const QString& CodHistP) const
{
  if (CodHistP.trimmed().isEmpty())
    return QString();
  QString d = ExecSQLValor(QStringLiteral(" SELECT DESCRICAO FROM CHISTP (NOLOCK) WHERE CODCOLIGADA = :CODCOLIGADA  "
                                          "AND   CODHISTP    = :CODHISTP    "),
                           {FCodColigada, CodHistP}, QString())
                  .toString();
  if (!HistoricoTemMacro(d))
    return QString();
  for (QChar c : {QChar(u'#'), QChar(u'@'), QChar(0xBF)})
    d.replace(c, QLatin1Char(' '));
  return d;
}

bool TContabil::PosicionaItem(const QVariant& Seq)
{
  TDataSet* itens = FDS.Itens;
  const QString seq = CampoSeqItem();
  if (!ContabilGeracaoAberto(itens) || Seq.isNull() || !itens->FindField(seq))
    return false;
  QString campos = seq;
  QVariantList valores{Seq};
  if (itens->FindField(QStringLiteral("CODCOLIGADA"))) {
    campos.prepend(QStringLiteral("CODCOLIGADA;"));
    valores.prepend(FCodColigada);
  }
  return itens->Locate(campos, valores.size() == 1 ? valores.first() : QVariant(valores));
}

void TContabil::GeraUmLancamentoCont(TDataSet* Linhas, TDataSet* Rateio)
{
  const QString inc = Incidencia();
  const bool percentual = Evento("USAPERCENTUAL") == 1;
  const QString seq = CampoSeqItem().toUpper();
  const bool comSeq = ContabilGeracaoAberto(FDS.Itens) && FDS.Itens->FindField(seq);
  const bool debito = Item("TIPOLANCAMENTO").toInt() == 1;
  const int lado = debito ? 1 : 2;
  QList<QVariantMap> trabalho;
  auto linhaDe = [&](TDataSet* S, bool DoDataSet) {
    QVariantMap w;
    if (comSeq)
      w[seq] = ValorPosicao(FDS.Itens, poSeqItem);
    w[QStringLiteral("CODCOLCONTA")] = Item("CODCOLCONTA");
    w[QStringLiteral("CODCONTA")] = Item("CODCONTA");
    w[QStringLiteral("TIPO")] = Item("TIPOLANCAMENTO");
    w[QStringLiteral("CODHISTP")] = Item("CODHISTP");
    const QString hist = Item("CODHISTP").toString();
    w[QStringLiteral("COMPLHISTORICO")] = DescricaoHistorico(hist) + Item("COMPLHISTORICO").toString();
    Currency v;
    if (percentual) {
      // over a source's rows only the last closes the side: the others are shares
      const bool fecha = FFecha && (!DoDataSet || FUltimaLinhaFonte);
      v = CalculaValorLancamento(fecha, lado, S, ValorCabecalho());
      if (DoDataSet && !fecha) {
        // the side's total holds what the line carries
        const Currency parte = v;
        v = Arredonda(Currency(v.ToDouble() * Item("PERCENTUAL").toDouble() / 100.0));
        (lado == 1 ? FTotalDebito : FTotalCredito) += v - parte;
      }
    } else {
      ObtemValorFormula(Item("CODFRM").toString(), 4, v, S);
    }
    if (ValorAceito(v)) {
      w[QStringLiteral("VALOR")] = QVariant::fromValue(v.ToDouble());
      trabalho << w;
    }
  };
  auto porLinha = [&](TDataSet* S) { PercorreFonte(S, [&] { linhaDe(S, true); }); };
  if (percentual) {
    if (inc == u"R" || inc == u"D" || inc == u"T" || inc == u"B")
      porLinha(FonteIncidencia(inc));
    else
      linhaDe(FItens.get(), false);
  } else if (inc == u"M" || inc == u"A") {
    linhaDe(FDS.Cabecalho, true);
  } else {
    porLinha(FonteIncidencia(inc));
  }

  for (QVariantMap& w : trabalho) {
    const Currency v = Arredonda(Currency(w.value(QStringLiteral("VALOR")).toDouble()));
    if (!ValorAceito(v))
      continue;
    Linhas->Append();
    for (auto it = w.cbegin(); it != w.cend(); ++it) {
      if (it.value().isNull() || it.key() == u"CODCOLIGADA" || it.key() == u"IDMOVCONT")
        continue;
      if (TField* f = Linhas->FindField(it.key()))
        f->SetValue(it.key() == u"VALOR" ? QVariant::fromValue(v.ToDouble()) : it.value());
    }
    Linhas->Post();
    const QVariant seqLinha = w.value(seq);
    const bool posicionar = inc == u"I" && comSeq && w.contains(seq) && !seqLinha.isNull();
    const bool achou = !posicionar || PosicionaItem(seqLinha);
    TField* col = Linhas->FindField(QStringLiteral("CODCOLCONTA"));
    if (achou && Rateio &&
        ContaExigeRateio(col ? col->Value() : QVariant(), Linhas->FieldByName(QStringLiteral("CODCONTA"))->AsString()))
      ProcessaItensGerados(Linhas, Rateio, Linhas->FieldByName(QStringLiteral("VALOR"))->AsCurrency(), QVariant());
    if (achou)
      CompletaFilialCCusto(Linhas, Rateio, nullptr);
  }
}

void TContabil::GeraLancamentosCont(TDataSet* Linhas, TDataSet* Rateio)
{
  const QString inc = Incidencia();
  if (inc == u"I") {
    PercorreFonte(FDS.Itens, [&] { GeraDefaultLanCont(Linhas, Rateio, inc); });
  } else if (inc == u"M" || inc == u"A") {
    GeraDefaultLanCont(Linhas, Rateio, inc);
  } else if (inc == u"P") {
    PercorreFonte(FDS.Pagamentos, [&] { GeraDefaultLanCont(Linhas, Rateio, inc); });
  } else if (inc == u"R" || inc == u"D" || inc == u"T" || inc == u"B") {
    TDataSet* fonte = FonteIncidencia(inc);
    if (!fonte)
      return;
    PercorreFonte(fonte, [&] { GeraDefaultLanCont(Linhas, Rateio, inc); });
    ContabilGeracaoPercorre(Linhas, [&] {
      TField* v = Linhas->FieldByName(QStringLiteral("VALOR"));
      const Currency r = Arredonda(v->AsCurrency());
      if (r != v->AsCurrency()) {
        Linhas->Edit();
        v->SetAsCurrency(r);
        Linhas->Post();
      }
    });
  } else {
    ContabilGeracaoPercorre(FDS.Lancamentos, [&] { GeraDefaultLanCont(Linhas, Rateio, QStringLiteral("L")); });
  }
}

void TContabil::GeraDefaultLanCont(TDataSet* Linhas, TDataSet* Rateio, const QString& Letra)
{
  TQXSQuery defaults;
  QString campoId;
  ObtemDefaultContabilidade(&defaults, campoId);
  const bool percentual = Evento("USAPERCENTUAL") == 1;
  const int origem = Item("DEFAULTCONTA").toInt();
  auto absoluto = [](Currency v) { return v < Currency() ? -v : v; };
  auto campo = [](TDataSet* D, const QString& Nome) {
    TField* f = D && D->Active() ? D->FindField(Nome) : nullptr;
    return f ? f->AsCurrency() : Currency();
  };
  Currency base;
  if (percentual) {
    if (Letra == u"R")
      base = absoluto(campo(FDS.RatCCustoMov, QStringLiteral("VALOR")));
    else if (Letra == u"D")
      base = absoluto(campo(FDS.RatDeptoMov, QStringLiteral("VALOR")));
    else if (Letra == u"T")
      base = absoluto(campo(FDS.T, QStringLiteral("VALOR")));
    else if (Letra == u"B")
      base = absoluto(campo(FDS.B, CampoValor));
    else
      base = ValorCabecalho();
  } else {
    ObtemValorFormula(Item("CODFRM").toString(), Letra == u"I" ? 4 : 2, base, FonteIncidencia(Letra));
  }
  AposRateio(&defaults);
  const bool temPercentual = defaults.FindField(QStringLiteral("PERCENTUAL"));
  const int lado = Item("TIPOLANCAMENTO").toInt() == 1 ? 1 : 2;
  const int n = defaults.RecordCount();
  Currency acumulado;
  int i = 0;
  for (defaults.First(); !defaults.Eof(); defaults.Next()) {
    ++i;
    const QVariant idDefault = defaults.FieldByName(campoId)->Value();
    Linhas->Append();
    Linhas->FieldByName(QStringLiteral("CODCOLCONTA"))
        ->SetValue(defaults.FieldByName(QStringLiteral("CODCOLCONTA"))->Value());
    try {
      Linhas->FieldByName(QStringLiteral("CODCONTA"))
          ->SetValue(defaults.FieldByName(QStringLiteral("CODCONTA"))->Value());
    } catch (const Exception&) {
    }
    const QVariant histItem = Item("CODHISTP");
    const QString hist =
        !histItem.isNull() ? histItem.toString() : defaults.FieldByName(QStringLiteral("CODHISTP"))->AsString();
    TField* complemento = Linhas->FieldByName(QStringLiteral("COMPLHISTORICO"));
    if (!hist.isEmpty()) {
      Linhas->FieldByName(QStringLiteral("CODHISTP"))->SetAsString(hist);
      complemento->SetAsString(DescricaoHistorico(hist));
    }
    const QVariant complItem = Item("COMPLHISTORICO");
    complemento->SetAsString(complemento->AsString() +
                             (complItem.isNull() ? defaults.FieldByName(QStringLiteral("COMPLHISTORICO"))->AsString()
                                                 : complItem.toString()));
    Linhas->FieldByName(QStringLiteral("TIPO"))->SetValue(Item("TIPOLANCAMENTO"));
    Linhas->FieldByName(QStringLiteral("VALOR"))->SetAsCurrency(Currency());
    Currency v;
    if (percentual) {
      static const QString letras = QStringLiteral("ABDIMPRT");
      if (letras.contains(Letra)) {
        if (temPercentual)
          v = Arredonda(CalculaValorLancamento(FFecha && i == n && FUltimaLinhaFonte, lado, nullptr,
                                               Currency(GetPercentualItem(&defaults) / 100.0 * base.ToDouble())));
        else if (origem == 37)
          v = Arredonda(defaults.FieldByName(QStringLiteral("VALOR"))->AsCurrency());
        else if (origem == 16)
          v = Arredonda(
              CalculaValorLancamento(i == n && Item("PERCENTUAL").toDouble() == 100.0, lado, &defaults, base));
        else
          v = Arredonda(base);
        acumulado += v;
      }
    } else {
      if (i == n && Evento("CONSISTIRPERCENTUAISDEFAULT") == 1)
        v = base - acumulado;
      else if (temPercentual)
        v = Arredonda(Currency(GetPercentualItem(&defaults) / 100.0 * base.ToDouble()));
      else if (origem == 37)
        v = Arredonda(defaults.FieldByName(QStringLiteral("VALOR"))->AsCurrency());
      else if (origem == 16)
        v = Arredonda(Currency(GetPercentualRateio(&defaults) * base.ToDouble() / 100.0));
      else
        v = Arredonda(base);
      acumulado += v;
    }
    if (!ValorAceito(v)) {
      Linhas->Cancel();
      continue;
    }
    TField* valor = Linhas->FieldByName(QStringLiteral("VALOR"));
    valor->SetAsCurrency(valor->AsCurrency() + v);
    Linhas->Post();
    const Currency arredondado = Arredonda(valor->AsCurrency());
    if (arredondado != valor->AsCurrency()) {
      Linhas->Edit();
      valor->SetAsCurrency(arredondado);
      Linhas->Post();
    }
    if (!ValorAceito(arredondado))
      continue;
    TField* col = Linhas->FindField(QStringLiteral("CODCOLCONTA"));
    if (Rateio &&
        ContaExigeRateio(col ? col->Value() : QVariant(), Linhas->FieldByName(QStringLiteral("CODCONTA"))->AsString()))
      ProcessaItensGerados(Linhas, Rateio, arredondado, idDefault);
    CompletaFilialCCusto(Linhas, Rateio, &defaults);
  }
}

void TContabil::AgrupaLancamentos(TDataSet* Linhas, TDataSet* Rateio)
{
  if (!ContabilGeracaoAberto(Linhas) || Linhas->IsEmpty())
    return;
  const QString id = CampoIdLinha().toUpper();
  const QString doc = CampoIdDocumento().toUpper();
  static const char* const chave[] = {"CODCOLCONTA",     "CODCONTA",  "TIPO",    "CODFILIAL",
                                      "CODDEPARTAMENTO", "CODCCUSTO", "CODHISTP"};
  QList<QVariantMap> linhas, agrupadas;
  ContabilGeracaoPercorre(Linhas, [&] { linhas << ContabilGeracaoCopia(Linhas); });
  QList<QVariantMap> rateios;
  if (ContabilGeracaoAberto(Rateio)) {
    const QString filtro = Rateio->Filter();
    const bool filtrado = Rateio->Filtered();
    Rateio->SetFiltered(false);
    ContabilGeracaoPercorre(Rateio, [&] { rateios << ContabilGeracaoCopia(Rateio); });
    Rateio->SetFilter(filtro);
    Rateio->SetFiltered(filtrado);
  }
  // the line each line merges into, by id
  QHash<QString, int> destino;
  for (const QVariantMap& l : linhas) {
    int k = 0;
    for (; k < agrupadas.size(); ++k) {
      bool igual = true;
      for (const char* c : chave)
        igual = igual && agrupadas.at(k).value(QLatin1String(c)) == l.value(QLatin1String(c));
      if (igual)
        break;
    }
    if (k == agrupadas.size()) {
      agrupadas << l;
    } else {
      QVariantMap& a = agrupadas[k];
      a[QStringLiteral("VALOR")] = QVariant::fromValue((Currency(a.value(QStringLiteral("VALOR")).toDouble()) +
                                                        Currency(l.value(QStringLiteral("VALOR")).toDouble()))
                                                           .ToDouble());
    }
    destino.insert(l.value(id).toString() + u'|' + l.value(QStringLiteral("TIPO")).toString(), k);
  }
  // the apportionment rows of the side, summed per merged line and management account
  QList<QVariantMap> rateiosAgrupados;
  for (const QVariantMap& r : rateios) {
    const QString k = r.value(id).toString() + u'|' + r.value(QStringLiteral("TIPO")).toString();
    auto it = destino.find(k);
    if (it == destino.end() && !r.contains(QStringLiteral("TIPO"))) {
      for (auto d = destino.cbegin(); d != destino.cend(); ++d)
        if (d.key().section(u'|', 0, 0) == r.value(id).toString())
          it = destino.find(d.key());
    }
    if (it == destino.end())
      continue;
    const QVariantMap& a = agrupadas.at(it.value());
    QVariantMap n = r;
    n[id] = a.value(id);
    if (!doc.isEmpty())
      n[doc] = a.value(doc);
    int j = 0;
    for (; j < rateiosAgrupados.size(); ++j) {
      const QVariantMap& e = rateiosAgrupados.at(j);
      if (e.value(id) == n.value(id) &&
          e.value(QStringLiteral("CODCOLCONTAGER")).toInt() == n.value(QStringLiteral("CODCOLCONTAGER")).toInt() &&
          e.value(QStringLiteral("CODCONTAGER")) == n.value(QStringLiteral("CODCONTAGER")))
        break;
    }
    if (j == rateiosAgrupados.size()) {
      rateiosAgrupados << n;
    } else {
      QVariantMap& e = rateiosAgrupados[j];
      e[QStringLiteral("VALOR")] = QVariant::fromValue((Currency(e.value(QStringLiteral("VALOR")).toDouble()) +
                                                        Currency(n.value(QStringLiteral("VALOR")).toDouble()))
                                                           .ToDouble());
    }
  }
  if (linhas.size() == agrupadas.size())
    return;
  while (!Linhas->IsEmpty()) {
    Linhas->First();
    Linhas->Delete();
  }
  struct TReinsere {
    bool& F;
    ~TReinsere() { F = false; }
  } guarda{FReinserindo};
  FReinserindo = true;
  for (const QVariantMap& a : agrupadas) {
    Linhas->Append();
    for (auto it = a.cbegin(); it != a.cend(); ++it)
      if (TField* f = Linhas->FindField(it.key()))
        f->SetValue(it.value());
    Linhas->Post();
  }
  if (!Rateio)
    return;
  for (const QVariantMap& r : rateiosAgrupados) {
    Rateio->Append();
    for (auto it = r.cbegin(); it != r.cend(); ++it)
      if (TField* f = Rateio->FindField(it.key()))
        f->SetValue(it.value());
    Rateio->Post();
  }
}
