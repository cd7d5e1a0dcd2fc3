#include "PLmCampoCompl.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSBusiness.h"
#include "QXSMidas.h"
#include "core/Exception.h"
#include "db/SqlSupport.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TSqlBackend.h"
#include "ui/Dialogs.h"

namespace {

const QString kCamposComplSemDefinicao = QStringLiteral("-");

// A table name a statement may carry: a letter followed by letters, digits and "_".
bool CampoComplNomeTabelaValido(const QString& Nome)
{
  if (Nome.isEmpty() || Nome.size() > 32 || !Nome.at(0).isLetter() || Nome.at(0).unicode() > 127)
    return false;
  for (QChar c : Nome)
    if (c.unicode() > 127 || !(c.isLetterOrNumber() || c == u'_'))
      return false;
  return true;
}

TField* CampoComplCampo(const TDataSet* DataSet, const char* Nome)
{
  return DataSet->FieldByName(QString::fromLatin1(Nome));
}

QString CampoComplTexto(const TDataSet* DataSet, const char* Nome)
{
  return CampoComplCampo(DataSet, Nome)->AsString();
}

// The default as a value of the kind; false when it does not convert.
bool CampoComplConverteDefault(int Tipo, const QString& Texto, QVariant& Valor)
{
  const QString t = Texto.trimmed();
  bool ok = true;
  switch (Tipo) {
  case tcInteiro: Valor = t.toInt(&ok); return ok;
  case tcReal: {
    double d = 0;
    if (!DbConvert::TryStrToFloat(t, d))
      return false;
    Valor = double(qRound64(d * 10000.0)) / 10000.0;
    return true;
  }
  case tcData: {
    QDateTime dt;
    if (!DbConvert::TryStrToDateTime(t, dt))
      return false;
    Valor = dt;
    return true;
  }
  default: Valor = Texto; return true;
  }
}

}  // namespace

TdmCampoCompl::TdmCampoCompl(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmCampoCompl"));
  CamposCompl = new TQXSClientDataSet(this);
  CamposCompl->SetName(QStringLiteral("CamposCompl"));
  GCompl = new TQXSQuery(this);
  GCompl->SetName(QStringLiteral("GCompl"));
  AplicCompl = new TQXSQuery(this);
  AplicCompl->SetName(QStringLiteral("AplicCompl"));
  LookFormula = new TQXSQuery(this);
  LookFormula->SetName(QStringLiteral("LookFormula"));
  LookDinamCampoCompl = new TQXSQuery(this);
  LookDinamCampoCompl->SetName(QStringLiteral("LookDinamCampoCompl"));
  for (TQXSQuery* q : {GCompl, AplicCompl, LookFormula, LookDinamCampoCompl})
    q->DatabaseName = DefaultDatabaseName;
  dmCampoComplCreate();
}

TdmCampoCompl::~TdmCampoCompl() { dmCampoComplDestroy(); }

bool TdmCampoCompl::NomeColunaValido(const QString& Nome)
{
  if (Nome.isEmpty() || Nome.size() > kTamanhoNomeColuna)
    return false;
  for (int i = 0; i < Nome.size(); ++i) {
    const QChar c = Nome.at(i);
    const bool letra = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    const bool digito = c >= u'0' && c <= u'9';
    if (!(letra || (i > 0 && digito)))
      return false;
  }
  return true;
}

QString TdmCampoCompl::TipoColuna(int Tipo, int Tamanho)
{
  const bool oracle = IsOracleDatabase();
  switch (Tipo) {
  case tcInteiro: return oracle ? QStringLiteral("NUMBER(10,0)") : QStringLiteral("INTEGER");
  case tcReal: return oracle ? QStringLiteral("NUMBER(15,4)") : QStringLiteral("NUMERIC(15,4)");
  case tcData: return oracle ? QStringLiteral("DATE") : QStringLiteral("TIMESTAMP");
  case tcAlfanumerico: return QStringLiteral("VARCHAR(%1)").arg(Tamanho);
  case tcTexto: return oracle ? QStringLiteral("LONG") : QStringLiteral("TEXT");
  default: return QString();
  }
}

int TdmCampoCompl::TipoDoCampo(const TField* Field, int& Tamanho)
{
  Tamanho = 0;
  switch (Field->DataType) {
  case ftSmallint:
  case ftInteger:
  case ftLargeint: return tcInteiro;
  case ftFloat:
  case ftBCD: return tcReal;
  case ftDateTime: return tcData;
  case ftString: Tamanho = Field->Size; return tcAlfanumerico;
  case ftMemo: return tcTexto;
  default: return -1;
  }
}

QStringList TdmCampoCompl::NomesTipos()
{
  return {QStringLiteral("Inteiro"), QStringLiteral("Real"), QStringLiteral("Data"), QStringLiteral("Alfanumérico"),
          QStringLiteral("Texto")};
}

void TdmCampoCompl::DefineChaves(const QStringList& Chaves)
{
  FChaves.clear();
  for (const QString& c : Chaves)
    FChaves << c.trimmed().toUpper();
}

int TdmCampoCompl::ColigadaDefinicao() const
{
  return FChaves.contains(QStringLiteral("CODCOLIGADA")) ? CurrentCodColigada() : 0;
}

TDatabase* TdmCampoCompl::Database() const
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  return db;
}

void TdmCampoCompl::dmCampoComplCreate()
{
  auto* d = CamposCompl->FieldDefs();
  d->Add(QStringLiteral("NOMECOLUNA"), ftString, kTamanhoNomeColuna, true);
  d->Add(QStringLiteral("DESCRICAO"), ftString, 40, true);
  d->Add(QStringLiteral("CODAPLICFORMULA"), ftString, 1);
  d->Add(QStringLiteral("CODCOLFORMULA"), ftSmallint);
  d->Add(QStringLiteral("CODFORMULA"), ftString, 8);
  d->Add(QStringLiteral("VALORDEFAULT"), ftString, 250);
  d->Add(QStringLiteral("TIPO"), ftInteger);
  d->Add(QStringLiteral("TAMANHO"), ftSmallint);
  d->Add(QStringLiteral("CODCOLIGADA"), ftSmallint);
  d->Add(QStringLiteral("CODCOLTABDINAM"), ftSmallint);
  d->Add(QStringLiteral("APLICTABDINAM"), ftString, 1);
  d->Add(QStringLiteral("CODTABDINAM"), ftString, 10);
  d->Add(QStringLiteral("ORDEM"), ftSmallint);
  d->Add(QStringLiteral("PESQTABDINAMPORCOD"), ftString, 1);
  CamposCompl->CreateDataSet();
  CamposCompl->SetIndexFieldNames(QStringLiteral("NOMECOLUNA"));
  const std::pair<const char*, const char*> rotulos[] = {{"NOMECOLUNA", "Nome da Coluna"},
                                                         {"DESCRICAO", "Descrição"},
                                                         {"CODFORMULA", "Cód Fórmula"},
                                                         {"VALORDEFAULT", "Valor Default"},
                                                         {"TIPO", "Tipo"},
                                                         {"TAMANHO", "Tamanho"},
                                                         {"CODTABDINAM", "Cód. Tabela Dinâmica"},
                                                         {"ORDEM", "Ordem"},
                                                         {"PESQTABDINAMPORCOD", "Pesquisa por código/tipo"}};
  for (const auto& r : rotulos)
    CampoComplCampo(CamposCompl, r.first)->DisplayLabel = QString::fromUtf8(r.second);
  CamposCompl->BeforePost = [this](TDataSet* D) { CamposComplBeforePost(D); };
  CamposCompl->OnNewRecord = [this](TDataSet* D) { CamposComplNewRecord(D); };
  CamposCompl->AfterEdit = [this](TDataSet* D) { CamposComplAfterEdit(D); };
  // the size is corrected once stored, so that the correction is what stays
  CampoComplCampo(CamposCompl, "TAMANHO")->OnChange = [this](TField* F) { CamposComplTAMANHOValidate(F); };

  GCompl->SQL = QStringList{QStringLiteral("SELECT *  FROM GDEFCOMPL(NOLOCK)"), QStringLiteral("WHERE CODCOLIGADA=:A"),
                            QStringLiteral("AND APLICACAO=:B"), QStringLiteral("AND TABDADOS=:C"),
                            QStringLiteral("ORDER BY NOMECOLUNA")};
  GCompl->BeforeOpen = [this](TDataSet* D) { GComplBeforeOpen(D); };
  LookFormula->SetSQLText(
      QStringLiteral("SELECT CODCOLIGADA, APLICACAO, CODIGO, TITULO FROM GFORMULA WHERE "
                     "CODCOLIGADA = :CODCOLIGADA AND APLICACAO = :APLICACAO ORDER BY TITULO"));
  LookFormula->BeforeOpen = [this](TDataSet* D) { LookFormulaBeforeOpen(D); };
  LookDinamCampoCompl->SetSQLText(
      QStringLiteral("SELECT CODCOLIGADA, APLICACAO, CODIGO, DESCRICAO FROM GDINAM WHERE (CODCOLIGADA = :CODCOLIGADA "
                     "OR CODCOLIGADA = 0) AND FINALIDADE = 2 ORDER BY DESCRICAO"));
  LookDinamCampoCompl->BeforeOpen = [this](TDataSet* D) { LookDinamCampoComplBeforeOpen(D); };
}

void TdmCampoCompl::dmCampoComplDestroy()
{
  FChaves.clear();
  FechaDefinicoes();
}

void TdmCampoCompl::FechaDefinicoes()
{
  GCompl->Close();
  AplicCompl->Close();
  AplicCompl->SQL.clear();
}

void TdmCampoCompl::GComplBeforeOpen(TDataSet*)
{
  GCompl->ParamByName(QStringLiteral("A"))->SetValue(CurrentCodColigada());
  GCompl->ParamByName(QStringLiteral("B"))->SetValue(Aplicacao);
  GCompl->ParamByName(QStringLiteral("C"))->SetValue(Tabela);
}

void TdmCampoCompl::LookFormulaBeforeOpen(TDataSet*)
{
  LookFormula->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(CurrentCodColigada());
  LookFormula->ParamByName(QStringLiteral("APLICACAO"))->SetValue(CodSistema);
}

void TdmCampoCompl::LookDinamCampoComplBeforeOpen(TDataSet*)
{
  LookDinamCampoCompl->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(CurrentCodColigada());
}

void TdmCampoCompl::AbreEstrutura()
{
  Tabela = Tabela.trimmed().toUpper();
  if (!CampoComplNomeTabelaValido(Tabela))
    throw Exception(QStringLiteral("Nome de tabela inválido: \"%1\"").arg(Tabela));
  AplicCompl->Close();
  AplicCompl->SetSQLText(QStringLiteral("SELECT * FROM %1 WHERE (0 = 1)").arg(Tabela));
  AplicCompl->Open();
}

TField* TdmCampoCompl::ColunaDaTabela(const QString& Nome) const
{
  if (!AplicCompl->Active())
    return nullptr;
  for (int i = 0; i < AplicCompl->FieldCount(); ++i)
    if (AplicCompl->Fields(i)->FieldName.compare(Nome, Qt::CaseInsensitive) == 0)
      return AplicCompl->Fields(i);
  return nullptr;
}

void TdmCampoCompl::CarregaDefinicoes()
{
  struct TCarga {
    bool& Flag;
    explicit TCarga(bool& F) : Flag(F) { Flag = true; }
    ~TCarga() { Flag = false; }
  } carga(FCarregando);
  CamposCompl->DisableControls();
  struct TControles {
    TDataSet* D;
    ~TControles() { D->EnableControls(); }
  } controles{CamposCompl};
  CamposCompl->EmptyDataSet();
  AbreEstrutura();
  GCompl->Close();
  GCompl->Open();
  GCompl->First();
  QStringList nomes;
  for (; !GCompl->Eof(); GCompl->Next()) {
    const QString coluna = CampoComplTexto(GCompl, "NOMECOLUNA");
    QString descricao = CampoComplTexto(GCompl, "DESCRICAO");
    if (descricao.trimmed().isEmpty()) {
      ExecSQLCommand(QStringLiteral("UPDATE GDEFCOMPL SET DESCRICAO = :1 WHERE CODCOLIGADA = :2 AND APLICACAO = :3 AND "
                                    "TABDADOS = :4 AND NOMECOLUNA = :5"),
                     {coluna, CampoComplCampo(GCompl, "CODCOLIGADA")->AsInteger(), Aplicacao, Tabela, coluna});
      descricao = coluna;
    }
    TField* col = ColunaDaTabela(coluna);
    if (!col)
      throw Exception(QStringLiteral("Campo complementar não existe na tabela alvo: \"%1\"").arg(coluna));
    CamposCompl->Append();
    CampoComplCampo(CamposCompl, "NOMECOLUNA")->SetAsString(coluna);
    CampoComplCampo(CamposCompl, "DESCRICAO")->SetAsString(descricao);
    if (!CampoComplTexto(GCompl, "CODTABDINAM").isEmpty())
      for (const char* n : {"CODCOLTABDINAM", "APLICTABDINAM", "CODTABDINAM"})
        CampoComplCampo(CamposCompl, n)->SetValue(CampoComplCampo(GCompl, n)->Value());
    for (const char* n : {"PESQTABDINAMPORCOD", "CODFORMULA", "CODCOLFORMULA", "CODAPLICFORMULA", "VALORDEFAULT",
                          "CODCOLIGADA", "ORDEM"})
      CampoComplCampo(CamposCompl, n)->SetValue(CampoComplCampo(GCompl, n)->Value());
    int tamanho = 0;
    const int tipo = TipoDoCampo(col, tamanho);
    if (tipo >= 0)
      CampoComplCampo(CamposCompl, "TIPO")->SetAsInteger(tipo);
    if (tipo == tcAlfanumerico)
      CampoComplCampo(CamposCompl, "TAMANHO")->SetAsInteger(tamanho);
    CamposCompl->Post();
    nomes << coluna.toUpper();
  }
  for (int i = 0; i < AplicCompl->FieldCount(); ++i) {
    TField* col = AplicCompl->Fields(i);
    const QString nome = col->FieldName.toUpper();
    if (FChaves.contains(nome) || nomes.contains(nome))
      continue;
    CamposCompl->Append();
    CampoComplCampo(CamposCompl, "NOMECOLUNA")->SetAsString(col->FieldName);
    CampoComplCampo(CamposCompl, "DESCRICAO")->SetAsString(kCamposComplSemDefinicao);
    int tamanho = 0;
    const int tipo = TipoDoCampo(col, tamanho);
    if (tipo >= 0)
      CampoComplCampo(CamposCompl, "TIPO")->SetAsInteger(tipo);
    if (tipo == tcAlfanumerico)
      CampoComplCampo(CamposCompl, "TAMANHO")->SetAsInteger(tamanho);
    bool outraColigada = false, outroSistema = false;
    if (!ExisteDefinicao(col->FieldName, outraColigada, outroSistema))
      CampoComplCampo(CamposCompl, "CODCOLIGADA")->SetAsInteger(-1);
    else if (outraColigada)
      CampoComplCampo(CamposCompl, "CODCOLIGADA")->SetAsInteger(-3);
    else if (outroSistema)
      CampoComplCampo(CamposCompl, "CODCOLIGADA")->SetAsInteger(-2);
    CamposCompl->Post();
  }
  CamposCompl->First();
}

bool TdmCampoCompl::ExisteDefinicao(const QString& Coluna, bool& OutraColigada, bool& OutroSistema)
{
  OutraColigada = OutroSistema = false;
  bool achou = false;
  const int atual = CurrentCodColigada();
  ForEachSQLRecord(QStringLiteral("SELECT CODCOLIGADA, APLICACAO FROM GDEFCOMPL WHERE (TABDADOS = :TABELA) AND "
                                  "(NOMECOLUNA = :NOMECOLUNA)"),
                   {Tabela, Coluna}, [&](TDataSet* D) {
                     achou = true;
                     const int coligada = D->Fields(0)->AsInteger();
                     const QString aplicacao = D->Fields(1)->AsString();
                     if (coligada != atual && coligada != 0 && aplicacao == Aplicacao)
                       OutraColigada = true;
                     if (aplicacao != Aplicacao)
                       OutroSistema = true;
                   });
  return achou;
}

void TdmCampoCompl::CamposComplNewRecord(TDataSet*)
{
  CampoComplCampo(CamposCompl, "CODCOLIGADA")->SetAsInteger(ColigadaDefinicao());
  CampoComplCampo(CamposCompl, "TIPO")->SetAsInteger(tcAlfanumerico);
  CampoComplCampo(CamposCompl, "TAMANHO")->SetAsInteger(10);
  CampoComplCampo(CamposCompl, "PESQTABDINAMPORCOD")->SetAsString(QStringLiteral("T"));
  CampoComplCampo(CamposCompl, "CODCOLFORMULA")->SetAsInteger(CurrentCodColigada());
  CampoComplCampo(CamposCompl, "CODAPLICFORMULA")->SetAsString(CodSistema);
}

void TdmCampoCompl::CamposComplAfterEdit(TDataSet*)
{
  if (FCarregando)
    return;
  CampoComplCampo(CamposCompl, "CODCOLFORMULA")->SetAsInteger(CurrentCodColigada());
  CampoComplCampo(CamposCompl, "CODAPLICFORMULA")->SetAsString(CodSistema);
}

void TdmCampoCompl::CamposComplTAMANHOValidate(TField* Sender)
{
  if (FCarregando || Sender->IsNull())
    return;
  if (Sender->AsInteger() >= 256) {
    MessageDlg(QStringLiteral("Valor máximo para o tamanho da coluna é 255."), mtError, mbOK);
    Sender->SetAsInteger(255);
  } else if (Sender->AsInteger() <= 0) {
    MessageDlg(QStringLiteral("Valor mínimo para o tamanho da coluna é 1."), mtError, mbOK);
    Sender->SetAsInteger(1);
  }
}

void TdmCampoCompl::CamposComplBeforePost(TDataSet* DataSet)
{
  if (FCarregando)
    return;
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    TField* f = DataSet->Fields(i);
    if (f->Required && !f->ReadOnly && f->FieldKind == fkData && f->AsString().trimmed().isEmpty()) {
      f->FocusControl();
      throw EDatabaseError(QStringLiteral("O campo '%1' deve ter um valor").arg(f->DisplayName()));
    }
  }
  const int tipo = CampoComplCampo(DataSet, "TIPO")->AsInteger();
  const int tamanho = CampoComplCampo(DataSet, "TAMANHO")->AsInteger();
  const QString padrao = CampoComplTexto(DataSet, "VALORDEFAULT");
  if (tipo == tcAlfanumerico && padrao.size() > tamanho)
    throw Exception(QStringLiteral("Tamanho do campo Valor Default é maior que o tamanho do campo."));
  QVariant valor;
  if (!padrao.trimmed().isEmpty() && !CampoComplConverteDefault(tipo, padrao, valor))
    throw Exception(QStringLiteral("Valor inválido para o campo \"Valor Default\": %1").arg(padrao));
  const QString tabDinam = CampoComplTexto(DataSet, "CODTABDINAM");
  if (!tabDinam.isEmpty()) {
    if (tipo != tcAlfanumerico || tamanho > 10)
      throw Exception(
          QStringLiteral("Usando-se validação por tabela dinâmica, o campo deve ser Alfanumérico e o "
                         "tamanho deve ser menor ou igual a 10."));
    if (!padrao.isEmpty() &&
        !ExistsSQL(QStringLiteral("SELECT * FROM GCONSIST WHERE CODCOLIGADA = :1 AND CODTABELA = :2 AND APLICACAO = :3 "
                                  "AND CODCLIENTE = :4"),
                   {CampoComplCampo(DataSet, "CODCOLTABDINAM")->AsInteger(), tabDinam,
                    CampoComplTexto(DataSet, "APLICTABDINAM"), padrao}))
      throw Exception(QStringLiteral("O valor \"%1\" não pode ser usado como Default deste campo complementar porque "
                                     "ele não existe na Tabela Dinâmica \"%2\".")
                          .arg(padrao, tabDinam));
  }
  if (CampoComplTexto(DataSet, "CODFORMULA").isEmpty()) {
    CampoComplCampo(DataSet, "CODCOLFORMULA")->Clear();
    CampoComplCampo(DataSet, "CODAPLICFORMULA")->Clear();
  }
  if (DataSet->State() == dsInsert)
    CriaColuna();
  else
    AtualizaDefinicao();
  if (!padrao.isEmpty())
    PreencheDefaultExistentes();
}

QVariantList TdmCampoCompl::ValoresDefinicao() const
{
  auto valor = [this](const char* n) { return CampoComplCampo(CamposCompl, n)->Value(); };
  const bool temTab = !CampoComplCampo(CamposCompl, "CODCOLTABDINAM")->IsNull();
  return {valor("DESCRICAO"),
          temTab ? valor("CODTABDINAM") : QVariant(),
          valor("CODFORMULA"),
          valor("VALORDEFAULT"),
          temTab ? valor("CODCOLTABDINAM") : QVariant(),
          temTab ? valor("APLICTABDINAM") : QVariant(),
          valor("ORDEM"),
          valor("PESQTABDINAMPORCOD"),
          valor("CODCOLFORMULA"),
          valor("CODAPLICFORMULA")};
}

void TdmCampoCompl::CriaColuna()
{
  const QString coluna = CampoComplTexto(CamposCompl, "NOMECOLUNA");
  if (coluna.contains(u' '))
    throw Exception(QStringLiteral("Nome da Coluna não pode conter espaços."));
  if (!NomeColunaValido(coluna))
    throw Exception(QStringLiteral("Nome da Coluna inválido: \"%1\". Use uma letra seguida de letras e dígitos, com "
                                   "até %2 caracteres.")
                        .arg(coluna)
                        .arg(kTamanhoNomeColuna));
  if (QxReservedWord(coluna))
    throw Exception(
        QStringLiteral("Nome da Coluna inválido: \"%1\" é uma palavra reservada do banco de dados.").arg(coluna));
  AbreEstrutura();
  if (ColunaDaTabela(coluna))
    throw Exception(
        QStringLiteral("Este campo já existe na base de dados, podendo estar desativado, pertencendo a "
                       "outra Coligada ou outro Sistema."));
  const int tipo = CampoComplCampo(CamposCompl, "TIPO")->AsInteger();
  const int tamanho = CampoComplCampo(CamposCompl, "TAMANHO")->AsInteger();
  if (tipo == tcAlfanumerico && (tamanho < 1 || tamanho > 255))
    throw Exception(QStringLiteral("Valor Inválido para o campo \"Tamanho\""));
  const QString tipoColuna = TipoColuna(tipo, tamanho);
  if (tipoColuna.isEmpty())
    throw Exception(QStringLiteral("Valor inválido para o campo \"Tipo\""));
  if (tipo == tcTexto && IsOracleDatabase())
    for (int i = 0; i < AplicCompl->FieldCount(); ++i)
      if (AplicCompl->Fields(i)->IsBlob())
        throw Exception(
            QStringLiteral("Não é possível criar mais de um campo complementar do tipo \"Texto\" no Oracle!"));

  // the column, its definition and its description: all or nothing
  const QString descricao = CampoComplTexto(CamposCompl, "DESCRICAO");
  AplicCompl->Close();
  TDatabase* db = Database();
  const QString ddl = QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(Tabela, coluna.toUpper(), tipoColuna);
  db->StartTransaction();
  try {
    db->Execute(db->Backend() ? db->Backend()->AdaptSchemaStatement(ddl) : ddl, {});
    ExecSQLCommandDB(db, QStringLiteral("DELETE FROM GCAMPOS WHERE TABELA = :1 AND COLUNA = :2"), {Tabela, coluna});
    const QVariant aplicacoes =
        ExecSQLValorDB(db, QStringLiteral("SELECT APLICACOES FROM GCAMPOS WHERE TABELA = :1 AND COLUNA = '#'"),
                       {Tabela}, Aplicacao);
    ExecSQLCommandDB(db,
                     QStringLiteral("INSERT INTO GCAMPOS (TABELA,COLUNA,DESCRICAO,RELATORIO,APLICACOES) VALUES "
                                    "(:1,:2,:3,1,:4)"),
                     {Tabela, coluna, descricao, aplicacoes.isNull() ? QVariant(Aplicacao) : aplicacoes});
    ExecSQLCommandDB(db,
                     QStringLiteral("INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, DESCRICAO, "
                                    "CODTABDINAM, CODFORMULA, VALORDEFAULT, CODCOLTABDINAM, APLICTABDINAM, ORDEM, "
                                    "PESQTABDINAMPORCOD, CODCOLFORMULA, CODAPLICFORMULA, QUEBRALINHA, TIPOTEXTO) "
                                    "VALUES (:1, :2, :3, :4, :5, :6, :7, :8, :9, :10, :11, :12, :13, :14, '', '')"),
                     QVariantList{ColigadaDefinicao(), Aplicacao, Tabela, coluna} + ValoresDefinicao());
    db->Commit();
  } catch (const Exception& e) {
    db->Rollback();
    try {
      AbreEstrutura();
    } catch (const Exception&) {
    }
    throw Exception(QStringLiteral("Não foi possível criar o campo complementar %1.\r\r%2").arg(coluna, e.Message()));
  }
  AbreEstrutura();
  CampoComplCampo(CamposCompl, "CODCOLIGADA")->SetAsInteger(ColigadaDefinicao());
  MessageDlg(QStringLiteral("O campo complementar foi incluído com sucesso!"), mtInformation, mbOK);
}

void TdmCampoCompl::GravaDescricaoCampo(const QString& Coluna, const QString& Descricao)
{
  ExecSQLCommand(QStringLiteral("DELETE FROM GCAMPOS WHERE TABELA = :1 AND COLUNA = :2"), {Tabela, Coluna});
  const QVariant aplicacoes =
      ExecSQLValor(QStringLiteral("SELECT APLICACOES FROM GCAMPOS WHERE TABELA = :1 AND COLUNA = '#'"), {Tabela},
                   Aplicacao);
  ExecSQLCommand(QStringLiteral(
                     "INSERT INTO GCAMPOS (TABELA,COLUNA,DESCRICAO,RELATORIO,APLICACOES) VALUES (:1,:2,:3,1,:4)"),
                 {Tabela, Coluna, Descricao, aplicacoes.isNull() ? QVariant(Aplicacao) : aplicacoes});
}

void TdmCampoCompl::AtualizaDefinicao()
{
  const QString coluna = CampoComplTexto(CamposCompl, "NOMECOLUNA");
  const QVariantList chave{ColigadaDefinicao(), Aplicacao, Tabela, coluna};
  const QVariant antiga = ExecSQLValor(QStringLiteral("SELECT DESCRICAO FROM GDEFCOMPL WHERE CODCOLIGADA = :1 AND "
                                                      "APLICACAO = :2 AND TABDADOS = :3 AND NOMECOLUNA = :4"),
                                       chave, QStringLiteral("\x01"));
  if (antiga.toString() == QStringLiteral("\x01"))
    throw Exception(QStringLiteral("Não foi possível localizar o item no Banco de Dados."));
  const QString descricao = CampoComplTexto(CamposCompl, "DESCRICAO");
  ExecSQLCommand(QStringLiteral("UPDATE GDEFCOMPL SET DESCRICAO = :1, CODTABDINAM = :2, CODFORMULA = :3, "
                                "VALORDEFAULT = :4, CODCOLTABDINAM = :5, APLICTABDINAM = :6, ORDEM = :7, "
                                "PESQTABDINAMPORCOD = :8, CODCOLFORMULA = :9, CODAPLICFORMULA = :10 WHERE "
                                "CODCOLIGADA = :11 AND APLICACAO = :12 AND TABDADOS = :13 AND NOMECOLUNA = :14"),
                 ValoresDefinicao() + chave);
  const bool temCampo =
      ExistsSQL(QStringLiteral("SELECT COLUNA FROM GCAMPOS WHERE (TABELA = :1) AND (COLUNA = :2)"), {Tabela, coluna});
  if (!temCampo)
    GravaDescricaoCampo(coluna, descricao);
  else if (antiga.toString() != descricao &&
           MessageDlg(QStringLiteral("A coluna a ser modificada já possui uma entrada na tabela de descrições de "
                                     "campos do sistema, utilizada no gerador de relatórios. Você deseja substituir a "
                                     "descrição existente pela que está sendo cadastrada?"),
                      mtConfirmation, mbYes | mbNo) == mrYes)
    GravaDescricaoCampo(coluna, descricao);
}

void TdmCampoCompl::PreencheDefaultExistentes()
{
  const int tipo = CampoComplCampo(CamposCompl, "TIPO")->AsInteger();
  const QString padrao = CampoComplTexto(CamposCompl, "VALORDEFAULT");
  const QString coluna = CampoComplTexto(CamposCompl, "NOMECOLUNA");
  QVariant valor;
  if (!CampoComplConverteDefault(tipo, padrao, valor))
    throw Exception(QStringLiteral("Valor inválido para o campo \"Valor Default\": %1").arg(padrao));
  if (!NomeColunaValido(coluna) || !CampoComplNomeTabelaValido(Tabela))
    return;
  const QString coligada = FChaves.contains(QStringLiteral("CODCOLIGADA"))
                               ? QStringLiteral("(CODCOLIGADA = %1) AND ").arg(CurrentCodColigada())
                               : QString();
  try {
    ExecSQLCommand(QStringLiteral("UPDATE %1 SET %2 = :1 WHERE %3 (%2 IS NULL)").arg(Tabela, coluna, coligada),
                   {valor});
  } catch (const Exception&) {
    MessageDlg(QStringLiteral("Não foi possível atualizar o \"Valor Default\":  %1").arg(padrao), mtError, mbOK);
  }
}

void TdmCampoCompl::MarcaLinha(int Marca)
{
  const bool antes = FCarregando;
  FCarregando = true;
  struct TVolta {
    bool& F;
    bool V;
    ~TVolta() { F = V; }
  } volta{FCarregando, antes};
  if (CamposCompl->State() == dsBrowse)
    CamposCompl->Edit();
  CampoComplCampo(CamposCompl, "CODCOLIGADA")->SetAsInteger(Marca);
  CamposCompl->Post();
}

void TdmCampoCompl::AtivaCampo()
{
  const QString coluna = CampoComplTexto(CamposCompl, "NOMECOLUNA");
  const int marca = CampoComplCampo(CamposCompl, "CODCOLIGADA")->AsInteger();
  try {
    ExecSQLCommand(QStringLiteral("INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, DESCRICAO, "
                                  "QUEBRALINHA, TIPOTEXTO) VALUES (:1, :2, :3, :4, :5, '', '')"),
                   {ColigadaDefinicao(), Aplicacao, Tabela, coluna, coluna});
  } catch (const Exception&) {
    throw Exception(QStringLiteral("Não foi possível tornar o campo ativo."));
  }
  std::unique_ptr<TQXSQuery> fonte;
  const QVariantList args{ColigadaDefinicao(), Aplicacao, Tabela, coluna};
  if (marca == -2)
    fonte = OpenSQLQuery(QStringLiteral("SELECT * FROM GDEFCOMPL WHERE (CODCOLIGADA = :COLIGADA) AND (APLICACAO <> "
                                        ":APLIC) AND (TABDADOS = :TABELA) AND (NOMECOLUNA = :COLUNA)"),
                         args);
  else if (marca == -3)
    fonte = OpenSQLQuery(QStringLiteral("SELECT * FROM GDEFCOMPL WHERE (CODCOLIGADA <> :COLIGADA) AND (APLICACAO = "
                                        ":APLIC) AND (TABDADOS = :TABELA) AND (NOMECOLUNA = :COLUNA)"),
                         args);
  CamposCompl->Edit();
  CampoComplCampo(CamposCompl, "CODCOLIGADA")->SetAsInteger(ColigadaDefinicao());
  if (fonte && !fonte->IsEmpty()) {
    for (const char* n : {"DESCRICAO", "VALORDEFAULT", "ORDEM"})
      if (!CampoComplCampo(fonte.get(), n)->AsString().isEmpty())
        CampoComplCampo(CamposCompl, n)->SetValue(CampoComplCampo(fonte.get(), n)->Value());
    TField* colTab = CampoComplCampo(fonte.get(), "CODCOLTABDINAM");
    if (colTab->IsNull() || colTab->AsInteger() == 0 || colTab->AsInteger() == ColigadaDefinicao())
      for (const char* n : {"CODTABDINAM", "CODCOLTABDINAM", "APLICTABDINAM"})
        CampoComplCampo(CamposCompl, n)->SetValue(CampoComplCampo(fonte.get(), n)->Value());
  }
  CamposCompl->Post();
}

void TdmCampoCompl::ExcluiCampo()
{
  if (MessageDlg(QStringLiteral("Excluir um campo complementar, não o remove da base de dados,  somente torna-o "
                                "inativo.\rConfirma exclusão?"),
                 mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  const QString coluna = CampoComplTexto(CamposCompl, "NOMECOLUNA");
  struct TApaga {
    TdmCampoCompl* M;
    QString Coluna;
    ~TApaga()
    {
      try {
        ExecSQLCommand(QStringLiteral("DELETE FROM GDEFCOMPL WHERE CODCOLIGADA = :1 AND APLICACAO = :2 AND TABDADOS "
                                      "= :3 AND NOMECOLUNA = :4"),
                       {M->ColigadaDefinicao(), M->Aplicacao, M->Tabela, Coluna});
      } catch (const Exception&) {
      }
    }
  } apaga{this, coluna};
  // the other definitions, without the one being removed
  bool outraColigada = false, outroSistema = false;
  if (!ExisteDefinicao(coluna, outraColigada, outroSistema))
    throw Exception(QStringLiteral("Operação Cancelada."));
  if (!outraColigada && !outroSistema) {
    ExecSQLCommand(QStringLiteral("DELETE FROM GCAMPOS WHERE (TABELA = :1) AND (COLUNA = :2)"), {Tabela, coluna});
    MarcaLinha(-1);
    throw Exception(
        QStringLiteral("ATENÇÃO: O Campo Complementar foi tornado inativo. Para tornar o campo ativo "
                       "novamente, pressione o botão \"Torna o campo Ativo\"."));
  }
  if (outraColigada) {
    MarcaLinha(-3);
    throw Exception(
        QStringLiteral("ATENÇÃO: O Campo Complementar ainda existe em outra Coligada. Para torná-lo ativo "
                       "a esta Coligada, consulte a Ajuda."));
  }
  MarcaLinha(-2);
  throw Exception(
      QStringLiteral("ATENÇÃO: O Campo Complementar ainda é utilizado por outro sistema. Para torná-lo "
                     "ativo a este Sistema, consulte a Ajuda."));
}

void PreencheDefaultsCamposCompl(const QString& Tabela, TDataSet* DataSet)
{
  PreencheDefaultsComplemento(Tabela, DataSet);
}

void InsereComplementoDefaults(const QString& Tabela, const QStringList& Chaves, const QVariantList& Valores)
{
  CriaComplementoDefaults(Tabela, Chaves, Valores);
}
