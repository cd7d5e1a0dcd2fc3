#include "PLuCorreiosImp.h"
#include "QXSBDE.h"
#include "QXSBusiness.h"
#include "QXSDBClasses.h"
#include "core/Ansi.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>

namespace {

QString CorAgora() { return DbConvert::DateTimeToStr(QDateTime::currentDateTime()); }

// The statements of a layout, "?" markers in INSERT order and in UPDATE order.
struct TCorComandos {
  QString Insert, Update, Existe;
  std::vector<int> OrdemUpdate;  // insert index of each UPDATE value
};

// A file that cannot be opened or read.
[[noreturn]] void CorFalhaArquivo(const QFile& F)
{
  throw Exception(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(F.fileName(), F.errorString()));
}

QString CorMensagem(const std::exception& E)
{
  if (const auto* e = dynamic_cast<const Exception*>(&E))
    return e->Message();
  return QString::fromUtf8(E.what());
}

qlonglong CorInteiro(const QString& Texto)
{
  bool ok = false;
  const qlonglong v = Texto.toLongLong(&ok);
  if (!ok)
    throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(Texto));
  return v;
}

}  // namespace

// A record read but not yet committed with its transaction.
struct TCorreiosImp::TPendente {
  int Linha;
  QList<TSqlValue> Insert, Update;
};

TCorreiosImp::TCorreiosImp(const QString& Diretorio, const QString& Delimitador, bool Sobrepor)
    : Diretorio(Diretorio), Delimitador(Delimitador), Sobrepor(Sobrepor)
{}

TCorreiosImp::~TCorreiosImp() = default;

int TCorreiosImp::ContaLinhas(const QString& NomeArquivo)
{
  QFile f(NomeArquivo);
  if (!f.open(QIODevice::ReadOnly))
    return 0;
  int n = 0;
  char buf[65536];
  bool meio = false;  // a last line without its line break counts too
  for (;;) {
    const qint64 lidos = f.read(buf, sizeof buf);
    if (lidos <= 0)
      break;
    for (qint64 i = 0; i < lidos; ++i)
      if (buf[i] == '\n')
        ++n;
    meio = buf[lidos - 1] != '\n';
  }
  return meio ? n + 1 : n;
}

bool TCorreiosImp::GravaRegistro(const QString& SQLInsert, const QList<TSqlValue>& ValoresInsert,
                                 const QString& SQLUpdate, const QList<TSqlValue>& ValoresUpdate)
{
  TDatabase* db = FDb;
  if (!db)
    ResolveDatabase(db);
  try {
    db->Execute(SQLInsert, ValoresInsert);
    return true;
  } catch (const EDBEngineError& E) {
    // only a record whose key exists is kept or overwritten
    if (E.ErrorCode() != DbiErr::KeyViol)
      throw;
  }
  if (!Sobrepor)
    return false;
  return db->Execute(SQLUpdate, ValoresUpdate) > 0;
}

void TCorreiosImp::GravaResumo(int Importados, int Falhas)
{
  Log << QString() << QStringLiteral("*** ") + CorAgora() + QStringLiteral(" ***");
  if (Falhas <= 0 && ArquivosComErro == 0)
    Log << QStringLiteral("O Processo de importação finalizou com sucesso.");
  else {
    Log << QStringLiteral("*** Houveram erros durante o processo de importação! ***");
    if (ArquivosComErro > 0)
      Log << QStringLiteral("==> Arquivos não importados ou importados em parte: ") + QString::number(ArquivosComErro);
    Log << QStringLiteral("==> Total de registros NÃO importados: ") + QString::number(Falhas);
  }
  Log << QStringLiteral("==> Total de registros importados: ") + QString::number(Importados) << QStringLiteral("***")
      << QString();
}

void TCorreiosImp::ImportaArquivo(const TLayout& Layout, int& Importados, int& Falhas)
{
  // the statements, once per file
  TCorComandos cmd;
  {
    QStringList cols, marcas, sets, chaves;
    for (size_t i = 0; i < Layout.Colunas.size(); ++i) {
      const QString nome = QString::fromLatin1(Layout.Colunas[i].Nome);
      cols << nome;
      marcas << QStringLiteral("?");
      if (int(i) >= Layout.Chaves) {
        sets << nome + QStringLiteral(" = ?");
        cmd.OrdemUpdate.push_back(int(i));
      }
    }
    for (int i = 0; i < Layout.Chaves; ++i) {
      chaves << QString::fromLatin1(Layout.Colunas[i].Nome) + QStringLiteral(" = ?");
      cmd.OrdemUpdate.push_back(i);
    }
    const QString tabela = QString::fromLatin1(Layout.Tabela);
    cmd.Insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, cols.join(u','), marcas.join(u','));
    cmd.Update =
        QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(tabela, sets.join(QStringLiteral(", ")), chaves.join(" AND "));
    cmd.Existe = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabela, chaves.join(" AND "));
  }
  int campos = 0;
  for (const TColuna& c : Layout.Colunas)
    campos = std::max(campos, c.Posicao);

  const QString nome = Diretorio + QStringLiteral("\\") + Arquivo;
  // the folder separator of this system's paths
  const QString caminho = QDir::cleanPath(QString(nome).replace(u'\\', u'/'));
  Log << CorAgora() + QStringLiteral(" - Abrindo o arquivo de importação \"") + Arquivo + QStringLiteral("\"...");
  if (OnAbreArquivo)
    OnAbreArquivo(nome, ContaLinhas(caminho));

  FDb = nullptr;
  ResolveDatabase(FDb);
  // records go in transactions of RegistrosPorTransacao; a transaction of the caller is left alone
  const bool lotes = RegistrosPorTransacao > 1 && !FDb->InTransaction();
  std::vector<TPendente> pendentes;
  std::vector<bool> gravados;  // of the pending records
  const auto grava = [&](const TPendente& P, int& Imp, int& Fal) {
    try {
      if (GravaRegistro(cmd.Insert, P.Insert, cmd.Update, P.Update))
        ++Imp;
    } catch (const std::exception& E) {
      Log << QStringLiteral("// Erro na importação! Linha ") + QString::number(P.Linha) + QStringLiteral(": arquivo ") +
                 Arquivo + QStringLiteral("//")
          << CorMensagem(E) << QString();
      ++Fal;
    }
  };
  int impLote = 0;
  bool existentes = false;
  // a record asked for by its key first: the UPDATE when overwriting, else nothing when it exists
  const auto GravaExistente = [&](const TPendente& P) {
    const QList<TSqlValue> chave(P.Update.end() - Layout.Chaves, P.Update.end());
    if (Sobrepor) {
      if (FDb->Execute(cmd.Update, P.Update) > 0)
        return true;
    } else {
      QList<QVariantList> linhas;
      FDb->OpenCursor(cmd.Existe, chave)->Fetch(1, linhas);
      if (linhas.value(0).value(0).toInt() > 0)
        return false;
    }
    return GravaRegistro(cmd.Insert, P.Insert, cmd.Update, P.Update);
  };
  // the transaction ends; when it could not be written, its records one by one
  const auto fechaLote = [&](bool Commit) {
    if (!lotes || !FDb->InTransaction())
      return;
    bool ok = Commit;
    if (ok) {
      try {
        FDb->Commit();
      } catch (const EDatabaseError&) {
        ok = false;
      }
    }
    if (ok) {
      Importados += impLote;
    } else {
      FDb->Rollback();
      for (const TPendente& p : pendentes)
        grava(p, Importados, Falhas);
    }
    impLote = 0;
    pendentes.clear();
  };

  QFile f(caminho);
  int linha = 0;
  try {
    if (!f.open(QIODevice::ReadOnly))
      CorFalhaArquivo(f);
    QByteArray bruta;
    while (!f.atEnd()) {
      bruta = f.readLine();
      if (bruta.isEmpty() && f.error() != QFileDevice::NoError)
        CorFalhaArquivo(f);
      ++linha;
      while (bruta.endsWith('\n') || bruta.endsWith('\r'))
        bruta.chop(1);
      QStringList lidos = FromWindows1252(bruta).split(Delimitador, Qt::KeepEmptyParts, Qt::CaseInsensitive);
      lidos << QString();
      TPendente p{linha, {}, {}};
      p.Insert.reserve(int(Layout.Colunas.size()));
      for (size_t i = 0; i < Layout.Colunas.size(); ++i) {
        const TColuna& c = Layout.Colunas[i];
        if (c.Posicao > lidos.size())
          throw EListError(QStringLiteral("A linha %1 tem %2 campo(s); são esperados ao menos %3.")
                               .arg(linha)
                               .arg(lidos.size() - 1)
                               .arg(campos - 1));
        const QString& v = lidos.at(c.Posicao - 1);
        if (int(i) < Layout.Chaves)
          p.Insert << TSqlValue{CorInteiro(v), ftInteger};
        else if (v.isEmpty())
          p.Insert << TSqlValue{QVariant(), c.Inteira ? ftInteger : ftString};
        else if (c.Inteira)
          p.Insert << TSqlValue{CorInteiro(v), ftInteger};
        else
          p.Insert << TSqlValue{v, ftString};
      }
      for (int i : cmd.OrdemUpdate)
        p.Update << p.Insert.at(i);

      if (!lotes) {
        grava(p, Importados, Falhas);
      } else {
        if (!FDb->InTransaction())
          FDb->StartTransaction();
        pendentes.push_back(p);
        bool falhou = false;
        try {
          if (existentes ? GravaExistente(p) : GravaRegistro(cmd.Insert, p.Insert, cmd.Update, p.Update))
            ++impLote;
        } catch (const EDatabaseError&) {
          falhou = true;
          // records of the file are already in the base: the next ones ask first, so that
          // a refused statement does not end the transaction
          existentes = true;
        }
        // a refused statement may have ended the transaction: the batch again, one by one
        if (falhou || int(pendentes.size()) >= RegistrosPorTransacao)
          fechaLote(!falhou);
        else if (!FDb->InTransaction())
          fechaLote(false);
      }
      if (OnProgresso)
        OnProgresso(this);
    }
    fechaLote(true);
  } catch (const std::exception& E) {
    fechaLote(true);
    ++ArquivosComErro;
    Log << QStringLiteral("Erro : ") + CorMensagem(E) << QString();
  }
}

void TCorreiosImp::ImportaUnico(const QString& Preparando, const QString& NomeArquivo, const TLayout& Layout)
{
  Log << Preparando;
  Arquivo = NomeArquivo;
  int importados = 0, falhas = 0;
  ImportaArquivo(Layout, importados, falhas);
  GravaResumo(importados, falhas);
}

void TCorreiosImpLocalidade::Importar()
{
  ImportaUnico(QStringLiteral("Preparando a importação do arquivo de localidades dos Correios..."),
               QStringLiteral("LOG_LOCALIDADE.txt"),
               {"GLOCALIDADE",
                {{"CODLOCALIDADE", 1, true},
                 {"UF", 2, false},
                 {"NOME", 3, false},
                 {"CEP", 4, false},
                 {"CODIFICACAO", 5, false},
                 {"TIPOLOCALIDADE", 6, false},
                 {"SUBORDINACAO", 7, false}},
                1});
}

void TCorreiosImpBairro::Importar()
{
  ImportaUnico(QStringLiteral("Preparando a importação do arquivo de bairros dos Correios..."),
               QStringLiteral("LOG_BAIRRO.txt"),
               {"GBAIRRO",
                {{"CODBAIRRO", 1, true},
                 {"UF", 2, false},
                 {"CODLOCALIDADE", 3, true},
                 {"NOME", 4, false},
                 {"ABREVIATURA", 5, false}},
                1});
}

void TCorreiosImpLogradouro::Importar()
{
  Log << QStringLiteral("Preparando a importação do arquivo de logradouros dos Correios...");
  const TLayout layout{"GLOGRADOURO",
                       {{"CODLOGRADOURO", 1, true},
                        {"UF", 2, false},
                        {"CODLOCALIDADE", 3, true},
                        {"CODBAIRROINI", 4, true},
                        {"CODBAIRROFIM", 5, true},
                        {"NOME", 6, false},
                        {"COMPLEMENTO", 7, false},
                        {"CEP", 8, false},
                        {"TIPO", 9, false},
                        {"UTILIZATIPO", 10, false}},
                       1};
  QStringList estados;
  ForEachSQLRecord(QStringLiteral("SELECT CODETD FROM GETD (NOLOCK) WHERE (CODETD<>'--')ORDER BY CODETD"), {},
                   [&estados](TDataSet* D) { estados << D->Fields(0)->AsString(); });
  int importados = 0, falhas = 0;
  for (const QString& uf : estados) {
    Arquivo = QStringLiteral("LOG_LOGRADOURO_") + uf + QStringLiteral(".TXT");
    ImportaArquivo(layout, importados, falhas);
  }
  GravaResumo(importados, falhas);
}

void TCorreiosImpCEPEspecial::Importar()
{
  // the file gives the district before the street
  ImportaUnico(QStringLiteral("Preparando a importação do arquivo de CEP Especial dos Correios..."),
               QStringLiteral("LOG_GRANDE_USUARIO.txt"),
               {"GCEPESPECIAL",
                {{"CODCEPESPECIAL", 1, true},
                 {"UF", 2, false},
                 {"CODLOCALIDADE", 3, true},
                 {"CODLOGRADOURO", 5, true},
                 {"CODBAIRRO", 4, true},
                 {"NOME", 6, false},
                 {"ENDERECO", 7, false},
                 {"CEP", 8, false}},
                1});
}

void TCorreiosImpLocalidadeSin::Importar()
{
  ImportaUnico(QStringLiteral("Preparando a importação do arquivo de Localidades Sinônimo dos Correios..."),
               QStringLiteral("LOG_VAR_LOC.txt"),
               {"GLOCALIDADESIN", {{"CODLOCALIDADE", 1, true}, {"ORDEM", 2, true}, {"NOME", 3, false}}, 2});
}

void TCorreiosImpBairroSin::Importar()
{
  ImportaUnico(QStringLiteral("Preparando a importação do arquivo de Bairro Sinônimo dos Correios..."),
               QStringLiteral("LOG_VAR_BAI.txt"),
               {"GBAIRROSIN", {{"CODBAIRRO", 1, true}, {"ORDEM", 2, true}, {"NOME", 3, false}}, 2});
}

void TCorreiosImpLogradouroSin::Importar()
{
  ImportaUnico(QStringLiteral("Preparando a importação do arquivo de Logradouro Sinônimo dos Correios..."),
               QStringLiteral("LOG_VAR_LOG.txt"),
               {"GLOGRADOUROSIN",
                {{"CODLOGRADOURO", 1, true}, {"ORDEM", 2, true}, {"TIPO", 3, false}, {"NOME", 4, false}},
                2});
}

// ---------------------------------------------------------------------------------------
// Search

namespace {

// The first word of a large user's address (the whole address when it has no blank).
const QString kCorPrimeiraPalavra = QStringLiteral(
    "(CASE WHEN CHARINDEX(' ', GCEPESPECIAL.ENDERECO) > 0 THEN SUBSTRING(GCEPESPECIAL.ENDERECO, 1, "
    "CHARINDEX(' ', GCEPESPECIAL.ENDERECO) - 1) ELSE GCEPESPECIAL.ENDERECO END)");

}  // namespace

std::unique_ptr<TCacheDataSet> TCEPSearch::Pesquisa(const QString& UF, const QString& Localidade, const QString& Bairro,
                                                    const QString& Logradouro, const QString& TipoLogradouro,
                                                    const QString& CEP)
{
  this->UF = UF.trimmed();
  Cidade = Localidade.trimmed();
  this->Bairro = Bairro.trimmed();
  this->Logradouro = Logradouro.trimmed();
  this->TipoLogradouro = TipoLogradouro.trimmed();
  this->CEP = CEP.trimmed();
  if (this->UF.isEmpty() && Cidade.isEmpty() && this->Bairro.isEmpty() && this->Logradouro.isEmpty() &&
      this->TipoLogradouro.isEmpty() && this->CEP.isEmpty())
    throw Exception(QStringLiteral("Atenção!\r\rO filtro não pode estar vazio!"));

  // every filter value is bound; the postal code as its digits
  QStringList cond1, cond2;
  QVariantList val1, val2;
  const auto contem = [](const QString& V) { return QVariant(QStringLiteral("%") + V + QStringLiteral("%")); };
  if (!this->TipoLogradouro.isEmpty()) {
    cond1 << QStringLiteral("GLOGRADOURO.TIPO LIKE :TIPO");
    val1 << contem(this->TipoLogradouro);
    cond2 << kCorPrimeiraPalavra + QStringLiteral(" LIKE :TIPO");
    val2 << contem(this->TipoLogradouro);
  }
  if (!this->Logradouro.isEmpty()) {
    cond1 << QStringLiteral("GLOGRADOURO.NOME LIKE :NOME");
    val1 << contem(this->Logradouro);
    cond2 << QStringLiteral("GCEPESPECIAL.NOME + ' ' + GCEPESPECIAL.ENDERECO LIKE :NOME");
    val2 << contem(this->Logradouro);
  }
  if (!Cidade.isEmpty()) {
    cond1 << QStringLiteral("GLOCALIDADE.NOME LIKE :CIDADE");
    val1 << contem(Cidade);
    cond2 << QStringLiteral("GLOCALIDADE.NOME LIKE :CIDADE");
    val2 << contem(Cidade);
  }
  if (!this->Bairro.isEmpty()) {
    cond1 << QStringLiteral("GBAIRRO.NOME LIKE :BAIRRO");
    val1 << contem(this->Bairro);
    cond2 << QStringLiteral("GBAIRRO.NOME LIKE :BAIRRO");
    val2 << contem(this->Bairro);
  }
  if (!this->UF.isEmpty()) {
    cond1 << QStringLiteral("(GETD.CODETD LIKE :UF1 OR GETD.NOME LIKE :UF2)");
    val1 << contem(this->UF) << contem(this->UF);
    cond2 << QStringLiteral("(GETD.CODETD LIKE :UF1 OR GETD.NOME LIKE :UF2)");
    val2 << contem(this->UF) << contem(this->UF);
  }
  if (!this->CEP.isEmpty()) {
    const QString digitos = SomenteDigitos(this->CEP);
    cond1 << QStringLiteral("(GLOGRADOURO.CEP = :CEP1 OR GLOCALIDADE.CEP = :CEP2)");
    val1 << digitos << digitos;
    cond2 << QStringLiteral("GCEPESPECIAL.CEP = :CEP");
    val2 << digitos;
  }
  const QString sql =
      QStringLiteral(
          "SELECT ISNULL(GLOGRADOURO.CEP, GLOCALIDADE.CEP) AS CEP, GLOGRADOURO.TIPO AS TIPOLOGRADOURO, "
          "GLOGRADOURO.NOME AS NOMELOGRADOURO, GLOGRADOURO.COMPLEMENTO AS COMPLEMENTO, GBAIRRO.NOME AS BAIRRO, "
          "GLOCALIDADE.NOME AS CIDADE, ISNULL(GLOGRADOURO.UF, GLOCALIDADE.UF) AS UF, GLOCALIDADE.TIPOLOCALIDADE AS "
          "TIPOLOCALIDADE "
          "FROM GLOCALIDADE (NOLOCK) LEFT JOIN GLOGRADOURO (NOLOCK) ON GLOGRADOURO.CODLOCALIDADE = "
          "GLOCALIDADE.CODLOCALIDADE "
          "LEFT JOIN GBAIRRO (NOLOCK) ON GBAIRRO.CODBAIRRO = GLOGRADOURO.CODBAIRROINI "
          "LEFT JOIN GETD (NOLOCK) ON GETD.CODETD = ISNULL(GLOGRADOURO.UF, GLOCALIDADE.UF) WHERE ") +
      cond1.join(QStringLiteral(" AND ")) + QStringLiteral(" UNION SELECT GCEPESPECIAL.CEP AS CEP, ") +
      kCorPrimeiraPalavra +
      QStringLiteral(
          " AS TIPOLOGRADOURO, GCEPESPECIAL.NOME + '-' + GCEPESPECIAL.ENDERECO AS NOMELOGRADOURO, ' ' AS COMPLEMENTO, "
          "GBAIRRO.NOME AS BAIRRO, GLOCALIDADE.NOME AS CIDADE, GCEPESPECIAL.UF AS UF, GLOCALIDADE.TIPOLOCALIDADE AS "
          "TIPOLOCALIDADE "
          "FROM GCEPESPECIAL (NOLOCK) LEFT JOIN GLOCALIDADE (NOLOCK) ON GLOCALIDADE.CODLOCALIDADE = "
          "GCEPESPECIAL.CODLOCALIDADE "
          "LEFT JOIN GBAIRRO (NOLOCK) ON GBAIRRO.CODBAIRRO = GCEPESPECIAL.CODBAIRRO "
          "LEFT JOIN GETD (NOLOCK) ON GETD.CODETD = GCEPESPECIAL.UF WHERE ") +
      cond2.join(QStringLiteral(" AND "));
  return OpenSQLCache(sql, val1 + val2, QString());
}

void TCEPSearch::BuscaCEP(const QString& CEP)
{
  const std::unique_ptr<TCacheDataSet> r = Pesquisa(QString(), QString(), QString(), QString(), QString(), CEP);
  if (r->IsEmpty())
    throw Exception(QStringLiteral("CEP não cadastrado na base de dados!"));
  r->First();
  const auto texto = [&r](const char* Coluna) { return r->FieldByName(QString::fromLatin1(Coluna))->AsString(); };
  Logradouro = texto("NOMELOGRADOURO");
  TipoLogradouro = texto("TIPOLOGRADOURO");
  Cidade = texto("CIDADE");
  Bairro = texto("BAIRRO");
  UF = texto("UF");
  TipoLocalidade = texto("TIPOLOCALIDADE");
  Complemento = texto("COMPLEMENTO");
  this->CEP = texto("CEP");
}

QString TCEPSearch::DescricaoTipoLocalidade() const
{
  if (TipoLocalidade == u"D")
    return QStringLiteral("Distrito");
  if (TipoLocalidade == u"M")
    return QStringLiteral("Municipio");
  if (TipoLocalidade == u"P")
    return QStringLiteral("Povoado");
  if (TipoLocalidade == u"R")
    return QStringLiteral("Região Administrativa");
  return QStringLiteral("Não Informado!");
}

bool BaseCEPCarregada() { return ExistsSQL(QStringLiteral("SELECT TOP 1 CODLOCALIDADE FROM GLOCALIDADE"), {}); }
